// SPDX-License-Identifier: MIT
#include "game/screens/ServiceCalls.h"

namespace screens {
void ShowAppOpen() {}
void ShowBottomBanner() {}
void ShowInterstitial() {}
void ShowRewarded(std::function<void()>) {}
void ShowMoreGames() {}
void Rate() {}
void ShareNative() {}
} // namespace screens
