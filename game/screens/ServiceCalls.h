// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

// The screens' calls into the ads façade, the bridge and the share component. Each is made only when
// the target's instance exists; otherwise it does nothing.
namespace screens {
void ShowAppOpen();
void ShowBottomBanner();
void ShowInterstitial();
void ShowRewarded(std::function<void()> onReward);
void ShowMoreGames();
void Rate();
void ShareNative();
} // namespace screens
