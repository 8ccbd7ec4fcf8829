// SPDX-License-Identifier: MIT
#include "legacy/samples/MenuSample.h"

#include "legacy/AdController.h"
#include "legacy/CoinsAddedPopUp.h"
#include "legacy/LegacyCalls.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/StoredSettings.h"

using eng::StoredSettings;

// Drives the sample flow's menu: it shows the stored coins, leads to level selection and pays 1000
// coins for a rewarded video. WatchVideo only asks for the video; balance, label and pop-up change
// in CallBackWatchVideo, when the callback runs.
void MenuSample::OnStarted() {
    if (CoinsTxt) CoinsTxt->text = "Coins:" + std::to_string(StoredSettings::GetInt("MyCoins", 100));
}

void MenuSample::PlayClick() {
    eng::Log::Info("PlayClick");
    eng::Scenes::Load("LevelSelectionSample");
}

void MenuSample::WatchVideo() {
    eng::Log::Info("---- MenuWatchVideo Click");
    // The callback may run after this menu has gone, so it holds a Ref instead of `this`; with a
    // null Get() no coins are added.
    eng::Ref<MenuSample> self = this;
    legacy::calls::ShowRewarded([self] {
        if (MenuSample* menu = self.Get()) menu->CallBackWatchVideo();
    });
}

void MenuSample::CallBackWatchVideo() {
    // With nothing stored yet the sum starts from 100, which gives 1100.
    const int coins = StoredSettings::AddInt("MyCoins", 1000, 100);
    if (CoinsTxt) CoinsTxt->text = "Coins:" + std::to_string(coins);
    eng::Log::Info("------ Menu Watched video successfully");
    if (CoinsAddedPopUp* page = CoinsAddedPopUp::instance().Get())
        page->Open(1000, RewardDescType::WatchVideo);
}

void MenuSample::MoreGamesClick() {
    legacy::calls::ShowMoreGames();
}

void MenuSample::LoadIronSourceAd() {
    if (!AdController::instance()) return;
}
