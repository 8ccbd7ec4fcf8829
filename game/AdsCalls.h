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
// The ads façade's app-open advert (after the loading screen) and interstitial (results screen).
void ShowAppOpen();
void ShowInterstitial();
// The bridge's more-games destination and the app's store page.
void ShowMoreGames();
void Rate();
// The share component's native share flow.
void ShareNative();
// The share component's rewarded actions: a share to a WhatsApp group and the channel subscription, each
// paid when the player comes back to the app; `onPaid` runs once when the coins are added.
void ShareToGroupForCoins(std::function<void()> onPaid);
void SubscribeForCoins(std::function<void()> onPaid);
// The channel subscription has been paid for (it is offered until then).
bool Subscribed();

} // namespace game::calls
