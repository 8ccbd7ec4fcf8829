// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"
#include "game/screens/ScreenScenes.h"
#include "game/screens/Widgets.h"
#include "platform/core/World.h"
#include "platform/ui/UIFactory.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace screens {

void BuildResults(World& w) {
    SceneObject* canvas = eng::CreateUIObject(w, "ResultsCanvas", nullptr, {0, 0}, {540, 960});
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
    const Color gold{1, 0.85f, 0.3f, 1};
    widgets::Label(w, "resultsTitle", canvas, {0, 330}, {520, 90}, "GAME OVER", 60, gold);
    widgets::Label(w, "scoreLabel", canvas, {0, 220}, {300, 40}, "SCORE", 28, {0.8f, 0.8f, 0.9f, 1});
    lc->score = widgets::Label(w, "score", canvas, {0, 160}, {300, 80}, "0", 72);
    widgets::Label(w, "bestLabel", canvas, {-120, 70}, {200, 36}, "BEST", 24, {0.8f, 0.8f, 0.9f, 1});
    lc->bestscore = widgets::Label(w, "bestscore", canvas, {-120, 30}, {200, 50}, "0", 40, gold);
    widgets::Label(w, "coinsLabel", canvas, {120, 70}, {200, 36}, "TOTAL", 24, {0.8f, 0.8f, 0.9f, 1});
    lc->CoinsTxt = widgets::Label(w, "CoinsTxt", canvas, {120, 30}, {200, 50}, "0", 40, gold);
    const Color blue{0.27f, 0.55f, 0.85f, 1};
    lc->retry = bind(
        widgets::NamedButton(w, "retry", canvas, {0, -90}, {300, 100}, "RETRY", {0.98f, 0.62f, 0.16f, 1}));
    lc->videoobj = bind(widgets::NamedButton(w, "video", canvas, {0, -210}, {300, 90}, "+10 COINS (VIDEO)",
                                             {0.3f, 0.7f, 0.4f, 1}));
    lc->home = bind(widgets::NamedButton(w, "home", canvas, {-170, -320}, {140, 90}, "HOME", blue));
    lc->rate = bind(widgets::NamedButton(w, "rate", canvas, {0, -320}, {140, 90}, "RATE", blue));
    lc->share = bind(widgets::NamedButton(w, "share", canvas, {170, -320}, {140, 90}, "SHARE", blue));
    bind(widgets::NamedButton(w, "moregames", canvas, {0, -410}, {220, 60}, "MORE GAMES", blue));
}

} // namespace screens
