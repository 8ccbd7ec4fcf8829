// SPDX-License-Identifier: MIT
#include "game/AdsCalls.h"

#include "ads/AD_Wrapper.h"
#include "platform/sdk/AdTypes.h"

namespace game::calls {

void ShowRewarded(std::function<void()> onReward) {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowRewarded(std::move(onReward));
}

void ShowBottomBanner() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get())
        ads->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
}

void ShowAppOpen() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowAppOpen();
}

void ShowInterstitial() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowInterstitial();
}

// The publisher bridge and the share component do not exist in this build: with no instance to call,
// the request is skipped, exactly as when the instance is absent at run time.
void ShowMoreGames() {}
void Rate() {}
void ShareNative() {}

} // namespace game::calls
