// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>

// The legacy manager's calls into the other subsystems, in one place. Each goes to the process-wide
// instance of its target and does nothing while that instance does not exist.
namespace legacy::calls {

// The ads façade's rewarded video; `onReward` runs once per reward earned.
void ShowRewarded(std::function<void()> onReward);
// The publisher bridge: a toast, the app's store page, the more-games panel, the store address prefix.
void ToastMessage(const std::string& text);
void Rate();
void ShowMoreGames();
std::string UrlPlayStore();
// The share component's native share.
void ShareNative();
// The in-house adverts' more-games list: its length, and each entry's picture and application id.
int MoreGamesCount();
eng::Sprite MoreGamesPicture(int index);
std::string MoreGamesAppId(int index);

} // namespace legacy::calls
