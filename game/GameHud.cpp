// SPDX-License-Identifier: MIT
// The game scene's UI on the 540 x 960 reference canvas (origin at the centre, y up): background,
// HUD, hints, pause panel, second-chance panel and the coins panel.
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/Player.h"
#include "game/screens/ScreenScenes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/StageBackground.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace game {
namespace {
using eng::Vector2;

constexpr eng::Color kDim{0, 0, 0, 0.6f};
constexpr eng::Color kCard{0.12f, 0.14f, 0.22f, 0.95f};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kGold{1.0f, 0.82f, 0.2f, 1};

eng::Text* AddText(eng::World& w, const std::string& name, eng::SceneObject* parent, Vector2 pos,
                   Vector2 size, std::string content, int fontSize, eng::Color color = kWhite) {
    eng::SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size);
    auto* t = o->AddComponent<eng::Text>(std::move(content), fontSize);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// An image button with an optional label; its object's name is the button's name.
eng::Button* AddButton(eng::World& w, const std::string& name, eng::SceneObject* parent, Vector2 pos,
                       Vector2 size, const char* sprite, const std::string& label = {}) {
    eng::SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size);
    o->AddComponent<eng::Image>(sprite);
    auto* b = o->AddComponent<eng::Button>();
    if (!label.empty()) {
        eng::Text* t = AddText(w, name + "Label", o, {0, 0}, {size.x * 0.86f, size.y * 0.8f}, label, 30);
        t->wrap = false;
        t->bold = true;
        t->shadow = {0, 0, 0, 0.3f};
    }
    return b;
}

eng::SceneObject* AddPanel(eng::World& w, const std::string& name, eng::Color color) {
    // Past the reference canvas, so the dim layer covers screens of every shape.
    eng::SceneObject* o = eng::CreateUIObject(w, name, nullptr, {0, 0}, {2400, 2400});
    o->AddComponent<eng::Panel>(color);
    return o;
}

eng::SceneObject* AddCard(eng::World& w, const std::string& name, eng::SceneObject* parent, Vector2 size) {
    eng::SceneObject* card = eng::CreateUIObject(w, name, parent, {0, 0}, size);
    auto* panel = card->AddComponent<eng::Panel>(kCard);
    panel->cornerRadius = 26;
    panel->shadow = true;
    return card;
}

void BuildPausePanel(eng::World& w, GameManager& gm) {
    eng::SceneObject* panel = AddPanel(w, "PausePanel", kDim);
    eng::SceneObject* card = AddCard(w, "PauseCard", panel, {400, 460});
    AddText(w, "PauseTitle", card, {0, 170}, {360, 70}, "PAUSED", 52);
    AddButton(w, "resume", card, {0, 60}, {260, 80}, "button_play", "RESUME")
        ->onClick.AddListener(gm, "HidePause");
    AddButton(w, "home", card, {-75, -60}, {120, 100}, "button_home_round")->onClick.AddListener(gm, "Home");
    AddButton(w, "retry", card, {75, -60}, {120, 100}, "button_retry_round")
        ->onClick.AddListener(gm, "Retry");
    AddButton(w, "moregames", card, {0, -170}, {260, 70}, "button_more", "MORE GAMES")
        ->onClick.AddListener(gm, "MoreGames");
    gm.pauseobj = panel;
    panel->SetShown(false);
}

void BuildSavePanel(eng::World& w, Player& player) {
    eng::SceneObject* panel = AddPanel(w, "SavePanel", kDim);
    eng::SceneObject* card = AddCard(w, "SaveCard", panel, {440, 520});
    eng::Text* saveTitle = AddText(w, "SaveTitle", card, {0, 190}, {400, 70}, "SECOND CHANCE?", 44, kGold);
    saveTitle->bold = true;
    saveTitle->shadow = {0.55f, 0.22f, 0.05f, 1};
    eng::Button* video = AddButton(w, "savevideo", card, {0, 70}, {300, 100}, "button_video", "WATCH VIDEO");
    video->onClick.AddListener(player, "NewSaveMe");
    eng::Button* coins = AddButton(w, "savecoins", card, {0, -60}, {300, 100}, "button_coins");
    coins->onClick.AddListener(player, "SaveMe");
    eng::SceneObject* coin =
        eng::CreateUIObject(w, "savecoinsIcon", &coins->sceneObject(), {-80, 0}, {64, 64});
    coin->AddComponent<eng::Image>("coin")->raycastTarget = false;
    player.notext = AddText(w, "notext", &coins->sceneObject(), {60, 0}, {160, 80}, "0", 40, kGold);
    eng::Button* close = AddButton(w, "saveclose1", card, {0, -190}, {200, 70}, "button_close", "NO THANKS");
    close->onClick.AddListener(player, "SaveClose");
    player.savevideo = &video->sceneObject();
    player.saveclose1 = &close->sceneObject();
    player.saveobj = panel;
    panel->SetShown(false);
}

} // namespace

void BuildHud(eng::World& w, GameManager& gm, Player& player) {
    // Drawn behind the stage, like a camera-space backdrop.
    eng::SceneObject* bg =
        eng::CreateUIObject(w, "Background", nullptr, {0, 0},
                            {eng::CanvasMetrics::kReferenceWidth, eng::CanvasMetrics::kReferenceHeight});
    bg->AddComponent<eng::StageBackground>();
    bg->FindComponent<eng::UiRect>()->sortingOrder = -1;
    auto* bgImage = bg->AddComponent<eng::Image>("game_bg_1");
    bgImage->raycastTarget = false;
    gm.panelimage = bgImage;
    gm.panelimages = {eng::Sprite("game_bg_1"), eng::Sprite("game_bg_2"), eng::Sprite("game_bg_3"),
                      eng::Sprite("game_bg_4")};

    eng::SceneObject* hud =
        eng::CreateUIObject(w, "HUD", nullptr, {0, 0},
                            {eng::CanvasMetrics::kReferenceWidth, eng::CanvasMetrics::kReferenceHeight});
    // Shows the scene's own content until the first point.
    gm.scoretext = AddText(w, "ScoreText", hud, {0, 370}, {300, 110}, "0", 96);
    gm.scoretext->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::Top;
    gm.bestscoretext = AddText(w, "BestScoreText", hud, {0, 290}, {300, 50}, "BEST: 0", 32, kGold);
    gm.bestscoretext->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::Top;

    eng::Button* pause = AddButton(w, "pause", hud, {215, 420}, {80, 80}, "button_pause_round");
    pause->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::TopRight;
    pause->AddListenerWithName(gm, "GameActions");

    eng::Button* left = AddButton(w, "left", hud, {-200, -120}, {90, 90}, "arrow_left");
    left->onClick.AddListener(gm, "Left");
    gm.leftimg = left->sceneObject().FindComponent<eng::Image>();
    eng::Button* right = AddButton(w, "right", hud, {200, -120}, {90, 90}, "arrow_right");
    right->onClick.AddListener(gm, "Right");
    gm.rightimg = right->sceneObject().FindComponent<eng::Image>();

    eng::Button* buy = AddButton(w, "buy", hud, {0, -330}, {260, 90}, "button_buy");
    buy->onClick.AddListener(gm, "BuyNew");
    AddText(w, "buyIcon", &buy->sceneObject(), {-70, 0}, {100, 80}, "BUY", 30);
    gm.buytext = AddText(w, "buytext", &buy->sceneObject(), {50, 0}, {140, 80}, "0", 36, kGold);
    gm.buy = buy->sceneObject().FindComponent<eng::Image>();

    // Hints for a first-time player, hidden from the first launch on.
    player.helpobj[0] =
        &AddText(w, "HelpText", hud, {0, 190}, {470, 90}, "SWIPE FROM THE JAR TOWARD THE NEXT PLATFORM", 34)
             ->sceneObject();
    // The real gesture: from the jar up and to the right, where the first platform stands.
    eng::SceneObject* hand = eng::CreateUIObject(w, "HelpHand", hud, {60, -120}, {170, 170});
    hand->AddComponent<eng::Image>("hint_swipe")->raycastTarget = false;
    player.helpobj[1] = hand;

    BuildPausePanel(w, gm);
    BuildSavePanel(w, player);
    // The same coins panel as over the menu.
    player.storeobj = screens::BuildCoinsPanel(w, nullptr);
}

} // namespace game
