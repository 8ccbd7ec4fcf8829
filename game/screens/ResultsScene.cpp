// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"
#include "game/screens/ScreenScenes.h"
#include "game/screens/Widgets.h"
#include "platform/core/World.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UIFactory.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace screens {

// Builds the results screen and hands its parts to the LevelComplete component. The component is
// created early, on an object of its own, so that each widget can be stored in its field or bound
// to it as soon as it exists. Buttons report to CompleteActions under their object names, which
// makes those names part of the contract with that handler. Child positions are relative to the
// parent, so the texts on the score card are placed from the card's centre.
void BuildResults(World& w) {
    SceneObject* canvas = eng::CreateUIObject(w, "ResultsCanvas", nullptr, {0, 0}, {2400, 2400});
    auto* bg = canvas->AddComponent<eng::Image>(eng::Sprite("background0"));
    bg->color = {0.12f, 0.15f, 0.26f, 1};
    SceneObject* root = w.CreateObject("LevelComplete");
    auto* lc = root->AddComponent<LevelComplete>();
    lc->panel = bg;
    // The sprites are "background0" to "background3"; the first is also the one the backdrop
    // starts with.
    for (int i = 0; i < 4; ++i)
        lc->panelimages.emplace_back("background" + std::to_string(i));
    // Returns the button's object so that one expression can both connect the button and fill a
    // field of the component.
    auto bind = [lc](eng::Button* b) {
        b->AddListenerWithName(*lc, "CompleteActions");
        return &b->sceneObject();
    };
    // Everything lives in the safe area: clear of the banner the results screen shows.
    SceneObject* safe = eng::CreateUIObject(w, "ResultsSafeArea", canvas, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();
    const Color cardColour{0.1f, 0.12f, 0.22f, 0.9f};
    widgets::Title(w, "resultsTitle", safe, {0, 405}, {520, 90}, "GAME OVER", 64);
    // The card spans y 120 to 350, between the title's lower edge at 360 and the top of RETRY at
    // 92.
    SceneObject* card = widgets::Card(w, "scoreCard", safe, {0, 235}, {440, 230}, cardColour);
    widgets::Label(w, "scoreLabel", card, {0, 85}, {300, 34}, "SCORE", 26, widgets::kCaption)->raycastTarget =
        false;
    lc->score = widgets::Label(w, "score", card, {0, 25}, {300, 84}, "0", 76);
    lc->score->wrap = false;
    lc->score->bold = true;
    widgets::Label(w, "bestLabel", card, {-110, -50}, {180, 30}, "BEST", 22, widgets::kCaption)
        ->raycastTarget = false;
    lc->bestscore = widgets::Label(w, "bestscore", card, {-110, -85}, {180, 44}, "0", 38, widgets::kGold);
    widgets::Label(w, "coinsLabel", card, {110, -50}, {180, 30}, "TOTAL", 22, widgets::kCaption)
        ->raycastTarget = false;
    lc->CoinsTxt = widgets::Label(w, "CoinsTxt", card, {110, -85}, {180, 44}, "0", 38, widgets::kGold);
    // These two share the lower row of the card, so they are kept to one line, as the score above
    // them is.
    for (eng::Text* t : {lc->bestscore.Get(), lc->CoinsTxt.Get()}) {
        t->wrap = false;
        t->bold = true;
    }
    lc->retry =
        bind(widgets::NamedButton(w, "retry", safe, {0, 40}, {320, 104}, "RETRY", {0.98f, 0.62f, 0.16f, 1}));
    // At this point the label is the button's only child, which is why front() finds it below. Its
    // new position also drops the small upward offset NamedButton gave it, 84 * 0.02 = 1.68 units.
    eng::Button* video =
        widgets::NamedButton(w, "video", safe, {0, -85}, {320, 84}, "+10 COINS", {0.3f, 0.7f, 0.4f, 1});
    // The label moves right to make room for the video glyph on the plate's left.
    if (auto* label = video->sceneObject().transform().children().front())
        label->SetLocalPosition({30, 0, 0});
    // The glyph covers x -140 to -84 on a plate whose left edge is at -160. It takes no presses,
    // so a tap on it still counts for the button.
    SceneObject* clip = eng::CreateUIObject(w, "videoIcon", &video->sceneObject(), {-112, 0}, {56, 56});
    clip->AddComponent<eng::Image>(eng::Sprite("video"))->raycastTarget = false;
    lc->videoobj = bind(video);
    // With centres 130 apart, plates of 90 leave gaps of 40, and the captions, each 90 + 34 = 124
    // wide, stay 6 apart. Their lower edge is at -277, above the strip band that starts at -300.
    constexpr float kRound = 90;
    lc->home = bind(widgets::RoundButton(w, "home", safe, {-195, -200}, kRound, "home", "HOME"));
    lc->rate = bind(widgets::RoundButton(w, "rate", safe, {-65, -200}, kRound, "rate", "RATE"));
    lc->share = bind(widgets::RoundButton(w, "share", safe, {65, -200}, kRound, "share", "SHARE"));
    // The returned object is dropped here because the component has no field for this button.
    bind(widgets::RoundButton(w, "moregames", safe, {195, -200}, kRound, "more", "MORE GAMES"));
}

} // namespace screens
