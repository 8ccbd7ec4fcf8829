// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/AdsCalls.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"

using eng::PlayerPrefs;

void LevelComplete::Start() {
    game::calls::ShowBottomBanner();
    GameData::SetLevel(GameData::GetLevel() + 1);
    int m = eng::Random::Int(20, 49);
    PlayerPrefs::SetInt("TotalCoins", PlayerPrefs::GetInt("TotalCoins") + GameManager::score * m);
    if (CoinsTxt) CoinsTxt->text = std::to_string(PlayerPrefs::GetInt("TotalCoins"));
    if (panel && GameManager::n1 >= 0 && GameManager::n1 < static_cast<int>(panelimages.size()))
        panel->sprite = panelimages[static_cast<size_t>(GameManager::n1)];
    if (score) score->text = std::to_string(GameManager::score);
    if (bestscore) bestscore->text = std::to_string(PlayerPrefs::GetInt("BestScore"));
    Invoke("ShowAd", 0.15f);
}

void LevelComplete::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Invoke("MenuPage", 0.5f);
}

void LevelComplete::ShowAd() { game::calls::ShowInterstitial(); }
void LevelComplete::MenuPage() { eng::SceneManager::LoadScene("Menu"); }
void LevelComplete::Retry() { eng::SceneManager::LoadScene("Game"); }
void LevelComplete::Rate() { game::calls::Rate(); }

void LevelComplete::Punch(const eng::Ref<eng::GameObject>& button) {
    if (button) eng::Tween::PunchScale(button.Get(), {.x = 0.1f, .y = 0.1f});
}

void LevelComplete::CompleteActions(std::string name1) {
    if (name1 == "retry") {
        Punch(retry);
        Invoke("Retry", 0.5f);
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
        Invoke("MenuPage", 0.5f);
    } else if (name1 == "video") {
        Punch(videoobj);
        eng::Ref<LevelComplete> self = this;
        game::calls::ShowRewarded([self] {
            if (self) self->CallBackRewardedV();
        });
    }
}

void LevelComplete::CallBackRewardedV() { PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins") + 10); }

const eng::MethodTable* LevelComplete::Methods() const {
    static const eng::MethodTable table{
        eng::Method("CompleteActions", &LevelComplete::CompleteActions), eng::Method("ShowAd", &LevelComplete::ShowAd),
        eng::Method("MenuPage", &LevelComplete::MenuPage),               eng::Method("Retry", &LevelComplete::Retry),
        eng::Method("Rate", &LevelComplete::Rate),
        eng::Method("CallBackRewardedV", &LevelComplete::CallBackRewardedV)};
    return &table;
}

void LevelComplete::Inspect(nlohmann::json& f) const {
    f["videoobj"] = videoobj;
    f["home"] = home;
    f["retry"] = retry;
    f["share"] = share;
    f["rate"] = rate;
    f["score"] = score;
    f["bestscore"] = bestscore;
    f["CoinsTxt"] = CoinsTxt;
    f["panel"] = panel;
    nlohmann::json imgs = nlohmann::json::array();
    for (auto& s : panelimages) imgs.push_back(s.name);
    f["panelimages"] = imgs;
}
