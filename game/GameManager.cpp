// SPDX-License-Identifier: MIT
#include "game/GameManager.h"

#include "game/AdsCalls.h"
#include "game/Player.h"
#include "kit/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using eng::StoredSettings;

namespace {
// Runs the character strip, purchases, score and pause around one shared value, the 1-based
// player() index. Left and Right change that index, slide and rescale the strip, then call
// CheckLocks, which derives the unlocked flag and the buy button from the stored ownership key.
// BuyNew writes that key and calls CheckLocks again. The score and the selection are process-wide,
// so OnCreated zeroes the score but shows the strip at whichever character was selected before the
// scene loaded.
constexpr int kRosterMax = 12; // Right stops here whatever the roster's length
constexpr float kSpacing = 2;  // units between characters in the strip
constexpr float kShrunkScale = 0.8f;

void Show(eng::Component* c, bool on) {
    if (c) c->sceneObject().SetShown(on);
}
} // namespace

bool GameManager::SavePanelShown() const {
    Player* p = Player::instance().Get();
    return p && p->SavePanelShown();
}

void GameManager::OnCreated() {
    score() = 0;
    // Written before CheckLocks runs below, so on an empty store the default selection already
    // counts as owned.
    StoredSettings::SetInt(OwnedKey(1), 1);
    if (!panelimages.empty()) {
        // An empty list would give an upper bound of -1, so the draw is skipped and n1() keeps its
        // earlier value.
        n1() = eng::Random::Int(0, static_cast<int>(panelimages.size()) - 1);
        if (panelimage) panelimage->sprite = panelimages[static_cast<size_t>(n1())];
    }
    instance() = this;
    CheckLocks();
    if (bestscoretext)
        bestscoretext->text = "BEST: " + std::to_string(StoredSettings::GetInt("BestScore", 0));
    // The strip is built at character 1 with all characters shrunk, so the remembered selection
    // has to be moved to the centre and grown to full size.
    SlideTo(player(), 0.1f);
    if (player() >= 1 && player() <= static_cast<int>(players.size()) && players[player() - 1])
        eng::Tween::ScaleTo(players[player() - 1],
                            {.x = 1, .y = 1, .time = 0.1f, .easetype = eng::EaseType::Linear});
}

// Character n stands 2 * (n - 1) units along the strip, so the holder moves the same distance the
// other way: index 3 gives x = -4.
void GameManager::SlideTo(int index, float seconds) {
    if (playersholder)
        eng::Tween::MoveTo(playersholder, {.x = static_cast<float>(index - 1) * -kSpacing,
                                           .time = seconds,
                                           .easetype = eng::EaseType::Linear});
}

void GameManager::OnFrame() {
    if (eng::Input::KeyDown(eng::KeyCode::Escape) && !SavePanelShown()) {
        // ShowPause comes half a second later, so the time scale is still nonzero at the next test
        // and one key press can't also hide the panel.
        if (eng::Time::timeScale() != 0) CallLater("ShowPause", 0.5f);
        if (eng::Time::timeScale() == 0) HidePause();
    }
}

// Must follow every change of the selection or of its ownership, since the flag and button are not
// updated elsewhere.
void GameManager::CheckLocks() {
    if (StoredSettings::GetInt(OwnedKey(player()), 0) == 1) {
        unlocked = true;
        Show(buy.Get(), false);
    } else {
        unlocked = false;
        Show(buy.Get(), true);
        if (buytext && player() >= 1 && player() <= static_cast<int>(buydummy.size()))
            buytext->text = std::to_string(buydummy[static_cast<size_t>(player() - 1)]);
    }
}

namespace {
void ScaleCharacter(const std::vector<eng::Ref<eng::SceneObject>>& players, int index, float scale) {
    if (index >= 1 && index <= static_cast<int>(players.size()) && players[index - 1])
        eng::Tween::ScaleTo(players[index - 1],
                            {.x = scale, .y = scale, .time = 0.5f, .easetype = eng::EaseType::Linear});
}
} // namespace

void GameManager::Left() {
    if (player() < 2) return;
    player() -= 1;
    SlideTo(player(), 0.5f);
    ScaleCharacter(players, player(), 1);
    // player() has already dropped by one, so player() + 1 is the character just left.
    ScaleCharacter(players, player() + 1, kShrunkScale);
    eng::Debug::Log(std::to_string(player()));
    CheckLocks();
}

void GameManager::Right() {
    // At 11 this still steps to 12; at 12 it returns.
    if (player() > kRosterMax - 1) return;
    player() += 1;
    SlideTo(player(), 0.5f);
    ScaleCharacter(players, player() - 1, kShrunkScale);
    ScaleCharacter(players, player(), 1);
    eng::Debug::Log(std::to_string(player()));
    CheckLocks();
}

void GameManager::BuyNew() {
    int coins = StoredSettings::GetInt(GameData::kCoinsKey, 0);
    JJ_ASSERT(player() >= 1 && player() <= static_cast<int>(buydummy.size()),
              "GameManager.buydummy needs a price for every roster character.");
    int price = buydummy[static_cast<size_t>(player() - 1)];
    // A balance equal to the price is enough and leaves 0 coins.
    if (coins >= price) {
        StoredSettings::SetInt(GameData::kCoinsKey, coins - price);
        StoredSettings::SetInt(OwnedKey(player()), 1);
        CheckLocks();
    } else {
        eng::Debug::Log("reached");
        Player* p = sceneObject().FindComponent<Player>();
        if (p && p->storeobj) {
            p->storeobj->SetShown(true);
            eng::Tween::ScaleTo(p->storeobj,
                                {.x = 1, .y = 1, .time = 0.5f, .easetype = eng::EaseType::Spring});
        }
    }
}

void GameManager::UnLockAll() {
    for (int n = 1; n <= static_cast<int>(players.size()); ++n)
        StoredSettings::SetInt(OwnedKey(n), 1);
}

void GameManager::HidePlayers() {
    // i counts from 0 and player() from 1, hence the - 1 that spares the selected character.
    for (size_t i = 0; i < players.size(); ++i)
        if (static_cast<int>(i) != player() - 1 && players[i]) players[i]->SetShown(false);
    Show(leftimg.Get(), false);
    Show(rightimg.Get(), false);
    game::calls::ShowBottomBanner();
}

void GameManager::IncreaseScore() {
    score() += 1;
    if (scoretext) {
        scoretext->text = std::to_string(score());
        // The score pops as it changes.
        eng::Tween::Stop(&scoretext->sceneObject());
        // A point scored within 0.45 s cuts the previous pop short, so the scale returns to one
        // first; otherwise the next pop would start from a leftover size.
        scoretext->transform().SetLocalScale(eng::Vector3::One());
        eng::Tween::PunchScale(&scoretext->sceneObject(), {.x = 0.35f, .y = 0.35f, .time = 0.45f});
    }
    // The best label is filled in OnCreated, so a new record shows there on the next load.
    if (StoredSettings::GetInt("BestScore", 0) < score()) StoredSettings::SetInt("BestScore", score());
}

void GameManager::GameActions(std::string name1) {
    if (name1 == "pause") {
        eng::Debug::Log("pause");
        if (!SavePanelShown()) CallLater("ShowPause", 0.5f);
    }
}

void GameManager::ShowPause() {
    // Tested again because the second-chance panel may have opened during the delay before this
    // call.
    if (SavePanelShown()) return;
    if (pauseobj) pauseobj->SetShown(true);
    eng::Time::SetTimeScale(0);
}

void GameManager::HidePause() {
    if (pauseobj) pauseobj->SetShown(false);
    eng::Time::SetTimeScale(1);
}

void GameManager::Home() {
    // The pause panel holds the time scale at 0, so it is restored before the delayed HomePage
    // call.
    eng::Time::SetTimeScale(1);
    CallLater("HomePage", 0.5f);
}

void GameManager::HomePage() {
    eng::Scenes::Load("Menu");
}

void GameManager::Retry() {
    CallLater("RetryLevel", 1.0f);
}

void GameManager::RetryLevel() {
    eng::Debug::Log("reached");
    // The reload keeps the process-wide selection, while OnCreated resets the score.
    eng::Scenes::Load(eng::Scenes::Active().buildIndex);
}

void GameManager::MoreGames() {
    game::calls::ShowMoreGames();
}
