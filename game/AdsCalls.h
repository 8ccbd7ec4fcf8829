// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

// The game's calls into the other subsystems, in one place. Each goes to the process-wide instance of
// its target and does nothing while that instance does not exist, which is also how a refused request
// looks to the game: no call returns an error.
namespace game::calls {

// The ads façade's rewarded video; `onReward` runs once per reward earned, never on refusal.
void ShowRewarded(std::function<void()> onReward);
// The ads façade's standard banner at the bottom of the screen.
void ShowBottomBanner();
// The bridge's more-games destination.
void ShowMoreGames();

} // namespace game::calls
