// SPDX-License-Identifier: MIT
#pragma once

// The two kinds a coin grant names: why the coins were paid and what kind of reward it was. The legacy
// manager names them (as AdManager::RewardDescType and AdManager::RewardType); they live on the floor
// under the subsystems beside the coin grant that takes them. They travel as their integer values.
enum class RewardDescType {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Other = 5
};
enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
