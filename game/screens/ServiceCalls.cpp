// SPDX-License-Identifier: MIT
#include "game/screens/ServiceCalls.h"

#include "ads/AD_Wrapper.h"
#include "game/AdsCalls.h"

namespace screens {
void ShowAppOpen() {
    if (AD_Wrapper* ads = AD_Wrapper::instance.Get()) ads->ShowAppOpen();
}
void ShowBottomBanner() { game::calls::ShowBottomBanner(); }
void ShowInterstitial() {
    if (AD_Wrapper* ads = AD_Wrapper::instance.Get()) ads->ShowInterstitial();
}
void ShowRewarded(std::function<void()> onReward) { game::calls::ShowRewarded(std::move(onReward)); }
void ShowMoreGames() { game::calls::ShowMoreGames(); }
// The bridge and the share component are not part of this build: with no instance the calls are
// skipped, as they are whenever the instance is absent.
void Rate() {}
void ShareNative() {}
} // namespace screens
