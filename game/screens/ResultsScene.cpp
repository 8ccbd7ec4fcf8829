// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"
#include "game/screens/ScreenScenes.h"
#include "kit/ScreenKit.h"
#include "platform/core/World.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace screens {

void BuildResults(World& w) {
    SceneObject* canvas = eng::CreateUIObject(w, "ResultsCanvas", nullptr, {0, 0}, {2400, 2400});
    auto* bg = canvas->AddComponent<eng::Image>(eng::Sprite("background0"));
    bg->color = {0.12f, 0.15f, 0.26f, 1};
    SceneObject* root = w.CreateObject("LevelComplete");
    auto* lc = root->AddComponent<LevelComplete>();
    lc->panel = bg;
    for (int i = 0; i < 4; ++i)
        lc->panelimages.emplace_back("background" + std::to_string(i));
    auto bind = [lc](eng::Button* b) {
        b->AddListenerWithName(*lc, "CompleteActions");
        return &b->sceneObject();
    };
    // Everything lives in the safe area: clear of the banner the results screen shows.
    SceneObject* safe = eng::CreateUIObject(w, "ResultsSafeArea", canvas, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();
    const Color cardColour{0.1f, 0.12f, 0.22f, 0.9f};
    kit::Title(w, "resultsTitle", safe, {0, 405}, {520, 90}, "GAME OVER", 64);
    SceneObject* card = kit::Card(w, "scoreCard", safe, {0, 235}, {440, 230}, cardColour);
    kit::Label(w, "scoreLabel", card, {0, 85}, {300, 34}, "SCORE", 26, kit::kCaption)->raycastTarget = false;
    lc->score = kit::Label(w, "score", card, {0, 25}, {300, 84}, "0", 76);
    lc->score->wrap = false;
    lc->score->bold = true;
    kit::Label(w, "bestLabel", card, {-110, -50}, {180, 30}, "BEST", 22, kit::kCaption)->raycastTarget =
        false;
    lc->bestscore = kit::Label(w, "bestscore", card, {-110, -88}, {180, 44}, "0", 38, kit::kGold);
    kit::Label(w, "coinsLabel", card, {110, -50}, {180, 30}, "TOTAL", 22, kit::kCaption)->raycastTarget =
        false;
    lc->CoinsTxt = kit::Label(w, "CoinsTxt", card, {110, -88}, {180, 44}, "0", 38, kit::kGold);
    for (eng::Text* t : {lc->bestscore.Get(), lc->CoinsTxt.Get()}) {
        t->wrap = false;
        t->bold = true;
    }
    lc->retry = bind(kit::NamedButton(w, "retry", safe, {0, 40}, {320, 104}, "RETRY", kit::kOrange));
    eng::Button* video = kit::NamedButton(w, "video", safe, {0, -85}, {320, 84}, "+10 COINS", kit::kGreen);
    // The label takes the plate right of the video glyph (which ends 84 units left of the centre).
    if (auto* label = video->sceneObject().transform().children().front()) {
        label->SetLocalPosition({34, 0, 0});
        label->sceneObject().FindComponent<eng::UiRect>()->size.x = 236;
    }
    SceneObject* clip = eng::CreateUIObject(w, "videoIcon", &video->sceneObject(), {-112, 0}, {56, 56});
    clip->AddComponent<eng::Image>(eng::Sprite("video"))->raycastTarget = false;
    lc->videoobj = bind(video);
    constexpr float kRound = 90;
    lc->home = bind(kit::RoundButton(w, "home", safe, {-195, -200}, kRound, "home", "HOME"));
    lc->rate = bind(kit::RoundButton(w, "rate", safe, {-65, -200}, kRound, "rate", "RATE"));
    lc->share = bind(kit::RoundButton(w, "share", safe, {65, -200}, kRound, "share", "SHARE"));
    bind(kit::RoundButton(w, "moregames", safe, {195, -200}, kRound, "more", "MORE GAMES"));
}

} // namespace screens
