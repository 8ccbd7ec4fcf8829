// SPDX-License-Identifier: MIT
#include "publisher/PublisherCalls.h"

#include "ads/AD_Wrapper.h"
#include "ads/GoogleAdMobController_Single.h"
#include "platform/sdk/AdTypes.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace publisher::calls {

// Each forward looks its target up afresh at the moment of the call, so nothing is cached here,
// and a request made before the target exists is dropped, not queued for later.
void ShowInterstitial() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowInterstitial();
}

void ShowBottomBanner() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get())
        ads->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
}

// The controller has to exist already when this runs: a listener turned away here is not
// remembered.
void OnFullScreenAdOpening(eng::Component& listener, std::string method) {
    if (GoogleAdMobController_Single* c = GoogleAdMobController_Single::instance().Get())
        c->OnAdOpeningEvent.AddListener(listener, std::move(method));
}

} // namespace publisher::calls
