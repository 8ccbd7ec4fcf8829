// SPDX-License-Identifier: MIT
#include "publisher/PublisherCalls.h"

#include "ads/AD_Wrapper.h"
#include "platform/sdk/AdTypes.h"

namespace publisher::calls {

void ShowInterstitial() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowInterstitial();
}

void ShowBottomBanner() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get())
        ads->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
}

} // namespace publisher::calls
