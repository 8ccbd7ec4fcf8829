// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"

#include "game/AdsCalls.h"
#include "game/GameManager.h"
#include "kit/GameData.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"

using eng::StoredSettings;

// Settles the finished run as the screen starts: the level goes up by one, coins are paid from the
// score, and the texts and panel picture are filled in. After that it only reacts, to the back key
// and to button names passed to CompleteActions. Scene changes and the first ad go through
// CallLater, which finds its method by name, so those strings must match the declared methods.
void LevelComplete::OnStarted() {
    game::calls::ShowBottomBanner();
    GameData::SetLevel(eng::SaturatingAdd(GameData::GetLevel(), 1));
    int m = eng::Random::Int(20, 49);
    // The score is widened before multiplying, so the product is not computed in int. A score of
    // 12 with m at 30 adds 360 coins; the total is read back below, after this payment.
    StoredSettings::AddInt("TotalCoins", static_cast<long long>(GameManager::score()) * m);
    if (CoinsTxt) CoinsTxt->text = std::to_string(StoredSettings::GetInt("TotalCoins"));
    // The same index picks the run's picture here, and one outside the list leaves the panel's
    // sprite as it was.
    if (panel && GameManager::n1() >= 0 && GameManager::n1() < static_cast<int>(panelimages.size()))
        panel->sprite = panelimages[static_cast<size_t>(GameManager::n1())];
    if (score) score->text = std::to_string(GameManager::score());
    if (bestscore) bestscore->text = std::to_string(StoredSettings::GetInt("BestScore"));
    CallLater("ShowAd", 0.15f);
}

void LevelComplete::OnFrame() {
    if (eng::Input::KeyDown(eng::KeyCode::Escape)) CallLater("MenuPage", 0.5f);
}

void LevelComplete::ShowAd() {
    game::calls::ShowInterstitial();
}
void LevelComplete::MenuPage() {
    eng::Scenes::Load("Menu");
}
void LevelComplete::Retry() {
    eng::Scenes::Load("Game");
}
void LevelComplete::Rate() {
    game::calls::Rate();
}

void LevelComplete::Punch(const eng::Ref<eng::SceneObject>& button) {
    if (button) eng::Tween::PunchScale(button.Get(), {.x = 0.1f, .y = 0.1f});
}

void LevelComplete::CompleteActions(std::string name1) {
    if (name1 == "retry") {
        Punch(retry);
        // The half-second wait lets the button's punch show before the scene is replaced.
        CallLater("Retry", 0.5f);
    } else if (name1 == "rate") {
        Punch(rate);
        Rate();
    } else if (name1 == "share") {
        Punch(share);
        game::calls::ShareNative();
    } else if (name1 == "moregames") {
        game::calls::ShowMoreGames();
    } else if (name1 == "home") {
        Punch(home);
        CallLater("MenuPage", 0.5f);
    } else if (name1 == "video") {
        Punch(videoobj);
        // The callback may run after this screen is gone, so it holds a Ref and tests it instead
        // of capturing a bare pointer.
        eng::Ref<LevelComplete> self = this;
        game::calls::ShowRewarded([self] {
            if (self) self->CallBackRewardedV();
        });
    }
}

void LevelComplete::CallBackRewardedV() {
    StoredSettings::AddInt(GameData::kCoinsKey, 10);
}
