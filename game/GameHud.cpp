// SPDX-License-Identifier: MIT
// The game scene's UI on the 540 x 960 reference canvas (origin at the centre, y up): background,
// HUD, hints, pause panel, second-chance panel and the coins panel.
#include "game/CoinBalance.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/Player.h"
#include "game/SkyBackdrop.h"
#include "game/screens/ScreenScenes.h"
#include "kit/ScreenKit.h"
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

// The pause and second-chance cards sit darker than the screens' cards, over the stage, opaque like them.
constexpr eng::Color kHudCard{0.12f, 0.14f, 0.22f, 1};

// A label that shows the coins the player can spend, kept up to date.
eng::Text* BalanceLabel(eng::World& w, const std::string& name, eng::SceneObject* parent, Vector2 pos,
                        Vector2 size, const std::string& prefix, int fontSize, eng::Color color) {
    eng::Text* t = kit::InertLabel(w, name, parent, pos, size, prefix + "0", fontSize, color);
    t->wrap = false;
    auto* balance = t->sceneObject().AddComponent<CoinBalance>();
    balance->text = t;
    balance->prefix = prefix;
    return t;
}

eng::SceneObject* DimLayer(eng::World& w, const std::string& name) {
    return kit::PanelObject(w, name, nullptr, {0, 0}, kit::kPastTheCanvas, kit::kDim);
}

void BuildPausePanel(eng::World& w, GameManager& gm) {
    eng::SceneObject* panel = DimLayer(w, "PausePanel");
    eng::SceneObject* card = kit::Card(w, "PauseCard", panel, {0, 0}, {400, 460}, kHudCard);
    kit::InertLabel(w, "PauseTitle", card, {0, 170}, {360, 70}, "PAUSED", 52);
    kit::SpriteButton(w, "resume", card, {0, 60}, {260, 80}, "button_play", "RESUME")
        ->onClick.AddListener(gm, "HidePause");
    kit::SpriteButton(w, "home", card, {-75, -60}, {120, 100}, "button_home_round")
        ->onClick.AddListener(gm, "Home");
    kit::SpriteButton(w, "retry", card, {75, -60}, {120, 100}, "button_retry_round")
        ->onClick.AddListener(gm, "Retry");
    kit::SpriteButton(w, "moregames", card, {0, -170}, {260, 70}, "button_more", "MORE GAMES")
        ->onClick.AddListener(gm, "MoreGames");
    gm.pauseobj = panel;
    panel->SetShown(false);
}

void BuildSavePanel(eng::World& w, Player& player) {
    eng::SceneObject* panel = DimLayer(w, "SavePanel");
    eng::SceneObject* card = kit::Card(w, "SaveCard", panel, {0, 0}, {440, 520}, kHudCard);
    kit::Title(w, "SaveTitle", card, {0, 190}, {400, 70}, "SECOND CHANCE?", 44);
    eng::Button* video =
        kit::SpriteButton(w, "savevideo", card, {0, 70}, {300, 100}, "button_video", "WATCH VIDEO");
    video->onClick.AddListener(player, "NewSaveMe");
    eng::Button* coins = kit::SpriteButton(w, "savecoins", card, {0, -60}, {300, 100}, "button_coins");
    coins->onClick.AddListener(player, "SaveMe");
    eng::SceneObject* coin =
        eng::CreateUIObject(w, "savecoinsIcon", &coins->sceneObject(), {-80, 0}, {64, 64});
    coin->AddComponent<eng::Image>("coin")->raycastTarget = false;
    player.notext =
        kit::InertLabel(w, "notext", &coins->sceneObject(), {60, 0}, {160, 80}, "0", 40, kit::kGold);
    // What the price is paid from.
    BalanceLabel(w, "savebalance", card, {0, -132}, {300, 30}, "YOU HAVE ", 22, kit::kCaption);
    eng::Button* close =
        kit::SpriteButton(w, "saveclose1", card, {0, -190}, {200, 70}, "button_close", "NO THANKS");
    close->onClick.AddListener(player, "SaveClose");
    player.savevideo = &video->sceneObject();
    player.saveclose1 = &close->sceneObject();
    player.saveobj = panel;
    panel->SetShown(false);
}

} // namespace

void BuildHud(eng::World& w, GameManager& gm, Player& player) {
    // Drawn behind the stage, like a camera-space backdrop: the sky the run drew, wider and taller than
    // the reference screen so that no screen shape shows its edge.
    const std::vector<eng::Sprite> skies = SkyPictures();
    eng::SceneObject* bg =
        eng::CreateUIObject(w, "Background", nullptr, {0, 0}, {kit::kPastTheCanvas.x, kSkyHeight});
    bg->AddComponent<eng::StageBackground>();
    bg->FindComponent<eng::UiRect>()->sortingOrder = -1;
    auto* bgImage = bg->AddComponent<eng::Image>(skies.front());
    bgImage->raycastTarget = false;
    gm.panelimage = bgImage;
    gm.panelimages = skies;

    eng::SceneObject* hud =
        eng::CreateUIObject(w, "HUD", nullptr, {0, 0},
                            {eng::CanvasMetrics::kReferenceWidth, eng::CanvasMetrics::kReferenceHeight});
    // Shows the scene's own content until the first point.
    gm.scoretext = kit::InertLabel(w, "ScoreText", hud, {0, 370}, {240, 110}, "0", 96);
    gm.scoretext->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::Top;
    gm.bestscoretext =
        kit::InertLabel(w, "BestScoreText", hud, {0, 290}, {300, 50}, "BEST: 0", 32, kit::kGold);
    gm.bestscoretext->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::Top;
    // Bold over a soft shadow, as the results screen's figures, so they read over any sky.
    for (eng::Text* t : {gm.scoretext.Get(), gm.bestscoretext.Get()}) {
        t->bold = true;
        t->shadow = {0, 0, 0, 0.35f};
    }

    // The coins to spend, top left, across from the pause button.
    eng::SceneObject* coin = eng::CreateUIObject(w, "hudCoin", hud, {-240, 425}, {40, 40});
    coin->AddComponent<eng::Image>("coin")->raycastTarget = false;
    coin->FindComponent<eng::UiRect>()->anchor = eng::Anchor::Top;
    BalanceLabel(w, "hudCoins", hud, {-170, 425}, {90, 40}, "", 30, kit::kGold)
        ->sceneObject()
        .FindComponent<eng::UiRect>()
        ->anchor = eng::Anchor::Top;

    eng::Button* pause = kit::SpriteButton(w, "pause", hud, {215, 420}, {80, 80}, "button_pause_round");
    pause->sceneObject().FindComponent<eng::UiRect>()->anchor = eng::Anchor::TopRight;
    pause->AddListenerWithName(gm, "GameActions");
    // The HUD's plates in the menu's colours, which read on the night sky.
    pause->sceneObject().FindComponent<eng::Image>()->color = kit::kBlue;

    eng::Button* left = kit::SpriteButton(w, "left", hud, {-200, -120}, {90, 90}, "arrow_left");
    left->onClick.AddListener(gm, "Left");
    gm.leftimg = left->sceneObject().FindComponent<eng::Image>();
    eng::Button* right = kit::SpriteButton(w, "right", hud, {200, -120}, {90, 90}, "arrow_right");
    right->onClick.AddListener(gm, "Right");
    gm.rightimg = right->sceneObject().FindComponent<eng::Image>();
    gm.leftimg->color = gm.rightimg->color = kit::kBlue;

    eng::Button* buy = kit::SpriteButton(w, "buy", hud, {0, -330}, {260, 90}, "button_buy");
    buy->onClick.AddListener(gm, "BuyNew");
    kit::InertLabel(w, "buyIcon", &buy->sceneObject(), {-70, 0}, {100, 80}, "BUY", 30);
    gm.buytext = kit::InertLabel(w, "buytext", &buy->sceneObject(), {50, 0}, {140, 80}, "0", 36, kit::kGold);
    gm.buy = buy->sceneObject().FindComponent<eng::Image>();
    gm.buy->color = kit::kGreen;

    // Hints for a first-time player, hidden from the first launch on.
    player.helpobj[0] = &kit::InertLabel(w, "HelpText", hud, {0, 190}, {470, 90},
                                         "SWIPE FROM THE JAR TOWARD THE NEXT PLATFORM", 34)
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
