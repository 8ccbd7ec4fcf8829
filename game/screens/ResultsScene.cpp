// SPDX-License-Identifier: MIT
#include "game/screens/ColumnLayout.h"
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
    // Everything lives in the safe area: clear of the banner the results screen shows. The column holds the
    // screen's own content; the publisher's strip, when it shows, takes the band under it.
    SceneObject* safe = eng::CreateUIObject(w, "ResultsSafeArea", canvas, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();
    SceneObject* column = eng::CreateUIObject(w, "ResultsColumn", safe, {0, 0}, {540, 960});
    auto* layout = column->AddComponent<ColumnLayout>();
    const Color cardColour{0.1f, 0.12f, 0.22f, 0.9f};
    eng::Text* title = kit::Title(w, "resultsTitle", column, {0, 405}, {520, 90}, "GAME OVER", 64);
    SceneObject* card = kit::Card(w, "scoreCard", column, {0, 235}, {440, 230}, cardColour);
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
    eng::Button* retry = kit::NamedButton(w, "retry", column, {0, 40}, {320, 104}, "RETRY", kit::kOrange);
    lc->retry = bind(retry);
    eng::Button* video = kit::NamedButton(w, "video", column, {0, -85}, {320, 84}, "+10 COINS", kit::kGreen);
    // The label takes the plate right of the video glyph (which ends 84 units left of the centre).
    if (auto* label = video->sceneObject().transform().children().front()) {
        label->SetLocalPosition({34, 0, 0});
        label->sceneObject().FindComponent<eng::UiRect>()->size.x = 236;
    }
    SceneObject* clip = eng::CreateUIObject(w, "videoIcon", &video->sceneObject(), {-112, 0}, {56, 56});
    clip->AddComponent<eng::Image>(eng::Sprite("video"))->raycastTarget = false;
    lc->videoobj = bind(video);
    // Two layouts of the column: beside the strip (as built) and, with the band empty, down to the banner's
    // room: the score card and the two plates grow a little and the rows spread, the round buttons taking
    // the band.
    layout->PlaceWithoutBand(title->sceneObject(), {0, 396});
    layout->PlaceWithoutBand(*card, {0, 208}, 1.1f);
    layout->PlaceWithoutBand(retry->sceneObject(), {0, -18}, 1.08f);
    layout->PlaceWithoutBand(video->sceneObject(), {0, -156}, 1.08f);
    constexpr float kRound = 90, kRow = -200, kRowWithoutBand = -298;
    auto round = [&](const char* name, float x, const char* icon, const char* caption) {
        eng::Button* b = kit::RoundButton(w, name, column, {x, kRow}, kRound, icon, caption);
        layout->PlaceWithoutBand(b->sceneObject(), {x, kRowWithoutBand});
        // Its caption, a sibling, keeps its distance under it.
        for (eng::Transform* t : column->transform().children())
            if (t->sceneObject().name == std::string(name) + "Caption")
                layout->PlaceWithoutBand(t->sceneObject(),
                                         {x, t->localPosition().y - kRow + kRowWithoutBand});
        return bind(b);
    };
    lc->home = round("home", -195, "home", "HOME");
    lc->rate = round("rate", -65, "rate", "RATE");
    lc->share = round("share", 65, "share", "SHARE");
    round("moregames", 195, "more", "MORE GAMES");
}

} // namespace screens
