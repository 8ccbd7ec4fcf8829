// SPDX-License-Identifier: MIT
#include "game/screens/ServiceCalls.h"

#include "game/AdsCalls.h"

namespace screens {
void ShowAppOpen() {}
void ShowBottomBanner() { game::calls::ShowBottomBanner(); }
void ShowInterstitial() {}
void ShowRewarded(std::function<void()> onReward) { game::calls::ShowRewarded(std::move(onReward)); }
void ShowMoreGames() { game::calls::ShowMoreGames(); }
void Rate() {}
void ShareNative() {}
} // namespace screens
