// SPDX-License-Identifier: MIT
#include "legacy/samples/LevelSelectionSample.h"

#include "legacy/samples/InGameSample.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/StoredSettings.h"

using eng::StoredSettings;

namespace legacy {
// Two screens of the sample flow share one stored coin balance here, "MyCoins". Both show it when
// they start and add to it through the same two helpers, so the label follows the stored value.
// The level chosen on the first screen is left in a class field of InGameSample, and the flow
// moves on by loading scenes by name.
void ShowSampleCoins(eng::Text* coinsText) {
    if (coinsText) coinsText->text = "Coins:" + std::to_string(StoredSettings::GetInt("MyCoins", 100));
}

void AddSampleCoins(eng::Text* coinsText, int value) {
    // An unset balance counts as 100, as in ShowSampleCoins: adding 50 to a fresh store shows
    // "Coins:150".
    const int coins = StoredSettings::AddInt("MyCoins", value, 100);
    if (coinsText) coinsText->text = "Coins:" + std::to_string(coins);
    eng::Log::Info("------ Menu Watched video successfully");
}
} // namespace legacy

void LevelSelectionSample::OnStarted() {
    legacy::ShowSampleCoins(CoinsTxt.Get());
}
void LevelSelectionSample::BackClick() {
    eng::Scenes::Load("MenuSample");
}
void LevelSelectionSample::LevelClick(int LvlIndex) {
    // The class field outlives this scene, so the choice is still there after the upgrade scene in
    // between.
    InGameSample::CurrentLvl() = LvlIndex;
    eng::Scenes::Load("UpgradeSample");
}
void LevelSelectionSample::AddCoins(int value) {
    legacy::AddSampleCoins(CoinsTxt.Get(), value);
}

void UpgradeSample::OnStarted() {
    legacy::ShowSampleCoins(CoinsTxt.Get());
}
void UpgradeSample::BackClick() {
    eng::Scenes::Load("LevelSelectionSample");
}
void UpgradeSample::CarClick(int) {
    eng::Scenes::Load("InGameSample");
}
void UpgradeSample::AddCoins(int value) {
    legacy::AddSampleCoins(CoinsTxt.Get(), value);
}
