// SPDX-License-Identifier: MIT
#include "game/screens/ScreenScenes.h"

#include "game/screens/ColumnLayout.h"
#include "game/screens/LoadingBar.h"
#include "game/screens/Menu.h"
#include "game/screens/PlinkLinker.h"
#include "game/screens/Store.h"
#include "kit/ScreenKit.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UIFactory.h"

using eng::SceneObject;
using eng::World;

namespace screens {
namespace {
void BuildLoading(World& w) {
    SceneObject* root = w.CreateObject("PlinkLinker");
    auto* linker = root->AddComponent<PlinkLinker>();
    SceneObject* page =
        kit::PanelObject(w, "loadingPage", nullptr, {0, 0}, kit::kPastTheCanvas, kit::kBackdrop);
    SceneObject* jar = eng::CreateUIObject(w, "loadingJar", page, {0, 250}, {150, 150});
    jar->AddComponent<eng::Image>(eng::Sprite("star"))->raycastTarget = false;
    kit::Title(w, "loadingTitle", page, {0, 80}, {500, 100}, "Jolt Jar Dare", 64);
    kit::Label(w, "loadingTagline", page, {0, 10}, {480, 40}, "Flip it. Land it. Dare it.", 26, kit::kCaption)
        ->raycastTarget = false;
    // The wait itself stays as it is (10 s of game time); the bar shows how far along it is.
    SceneObject* track =
        kit::PanelObject(w, "loadingTrack", page, {0, -170}, {380, 26}, {0.05f, 0.06f, 0.12f, 1});
    track->FindComponent<eng::Panel>()->cornerRadius = 13;
    SceneObject* fill = eng::CreateUIObject(w, "loadingFill", track, {0, 0}, {372, 18});
    auto* bar = fill->AddComponent<eng::Image>(eng::Sprite("loading_fill"));
    bar->color = kit::kGold;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    fill->AddComponent<LoadingBar>()->seconds = 10;
    kit::Label(w, "loadingText", page, {0, -220}, {500, 44}, "Loading...", 28)->raycastTarget = false;
    linker->loadingPage = page;
}

void BuildMenu(World& w) {
    SceneObject* canvas =
        kit::PanelObject(w, "MenuCanvas", nullptr, {0, 0}, kit::kPastTheCanvas, kit::kBackdrop);
    SceneObject* root = w.CreateObject("Menu");
    auto* menu = root->AddComponent<Menu>();
    auto bind = [menu](eng::Button* b) { b->AddListenerWithName(*menu, "MenuActions"); };
    // Everything but the panels lives in the safe area: clear of the banner on every screen.
    SceneObject* safe = eng::CreateUIObject(w, "MenuSafeArea", canvas, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();

    // Top bar: leave on the left, the coin tally on the right.
    eng::Button* exit = kit::RoundButton(w, "exit", safe, {-205, 410}, 72, "exit");
    eng::Ref<Menu> menuRef = menu;
    exit->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ShowExitPage();
    });
    SceneObject* tally = kit::PanelObject(w, "coinsTally", safe, {140, 410}, {220, 72}, kit::kCard);
    tally->FindComponent<eng::Panel>()->cornerRadius = 36;
    SceneObject* coin = eng::CreateUIObject(w, "coinsIcon", tally, {-78, 0}, {54, 54});
    coin->AddComponent<eng::Image>(eng::Sprite("coin"))->raycastTarget = false;
    kit::Label(w, "coinsLabel", tally, {24, 20}, {140, 24}, "TOTAL", 18, kit::kCaption)->raycastTarget =
        false;
    menu->TotalCoinsTxt = kit::Label(w, "TotalCoinsTxt", tally, {24, -12}, {140, 38}, "0", 32, kit::kGold);
    menu->TotalCoinsTxt->wrap = false;
    menu->TotalCoinsTxt->bold = true;

    eng::Text* title = kit::Title(w, "title", safe, {0, 250}, {520, 170}, "Jolt Jar Dare", 76);
    menu->title = &title->sceneObject();

    bind(kit::NamedButton(w, "Play", safe, {0, 60}, {320, 120}, "PLAY", kit::kOrange));
    constexpr float kRound = 96;
    // Two rows of round buttons; the first row's captions hang 42 units under it and end above the
    // second row, whose own captions end above the more-games strip's band (kit::kStripBandTop).
    eng::Button* soundButton = kit::RoundButton(w, "sound", safe, {-195, -78}, kRound, "sound", "SOUND");
    bind(soundButton);
    menu->soundobj = soundButton->sceneObject().FindComponent<eng::Image>();
    menu->son = eng::Sprite("sound_on_round");
    menu->soff = eng::Sprite("sound_off_round");
    bind(kit::RoundButton(w, "store", safe, {-65, -78}, kRound, "coins", "COINS"));
    bind(kit::RoundButton(w, "share", safe, {65, -78}, kRound, "share", "SHARE"));
    bind(kit::RoundButton(w, "rate", safe, {195, -78}, kRound, "rate", "RATE"));
    bind(kit::RoundButton(w, "moregames", safe, {-130, -210}, kRound, "more", "MORE GAMES"));
    bind(kit::RoundButton(w, "achievements", safe, {0, -210}, kRound, "trophy", "BADGES"));
    bind(kit::RoundButton(w, "leaderboard", safe, {130, -210}, kRound, "leaderboard", "LEADERS"));
    // The developer's way into the legacy manager's sample flow (its scenes are the legacy subsystem's).
    if (eng::Application::isEditor())
        kit::NamedButton(w, "samples", safe, {0, -320}, {200, 60}, "SAMPLES", kit::kBlue)
            ->onClick.AddListener([] { eng::Scenes::Load("MenuSample"); });

    // The exit panel: a dim layer over the screen (so nothing behind it takes a press) with its card.
    SceneObject* exitPanel =
        kit::PanelObject(w, "exitobj", canvas, {0, 0}, kit::kPastTheCanvas, {0, 0, 0, 0.55f});
    SceneObject* exitCard = kit::Card(w, "exitCard", exitPanel, {0, 0}, {400, 280}, kit::kCard);
    kit::Title(w, "exitText", exitCard, {0, 70}, {360, 60}, "Leave the game?", 38);
    bind(kit::NamedButton(w, "yes", exitCard, {-92, -60}, {160, 84}, "YES", kit::kRed));
    bind(kit::NamedButton(w, "no", exitCard, {92, -60}, {160, 84}, "NO", kit::kGreen));
    exitPanel->transform().SetLocalScale({0, 0, 0});
    menu->exitobj = exitPanel;

    menu->store = BuildCoinsPanel(w, canvas);
}

} // namespace

SceneObject* BuildCoinsPanel(World& w, SceneObject* parent) {
    // A dim backdrop over the whole screen, so nothing behind the panel takes a press while it is open.
    SceneObject* panel = kit::PanelObject(w, "Store", parent, {0, 0}, kit::kPastTheCanvas, kit::kDim);
    auto* store = panel->AddComponent<Store>();
    SceneObject* card = kit::Card(w, "StoreCard", panel, {0, 0}, {440, 640}, kit::kCard);
    kit::Title(w, "storeTitle", card, {0, 260}, {400, 60}, "COINS", 46);
    SceneObject* coin = eng::CreateUIObject(w, "storeCoin", card, {0, 170}, {96, 96});
    coin->AddComponent<eng::Image>(eng::Sprite("coin"))->raycastTarget = false;
    store->cointext = kit::Label(w, "cointext", card, {0, 80}, {400, 76}, "0", 64, kit::kGold);
    store->cointext->wrap = false;
    store->cointext->bold = true;
    kit::Label(w, "storeHint", card, {0, 15}, {390, 40}, "Earn coins by landing upright", 24, kit::kCaption)
        ->raycastTarget = false;
    // Or by recommending the game: paid once the player is back from WhatsApp or the channel page.
    kit::NamedButton(w, "storeshare", card, {0, -70}, {360, 76}, "SHARE  +25", kit::kBrightGreen)
        ->AddListenerWithName(*store, "StoreActions");
    eng::Button* subscribe = kit::NamedButton(w, "storesubscribe", card, {0, -160}, {360, 76},
                                              "SUBSCRIBE  +1000", kit::kBrightRed);
    subscribe->AddListenerWithName(*store, "StoreActions");
    store->subscribeButton = subscribe;
    kit::NamedButton(w, "storeclose", card, {0, -260}, {200, 80}, "CLOSE", kit::kBlue)
        ->AddListenerWithName(*store, "StoreActions");
    panel->transform().SetLocalScale({0, 0, 1});
    panel->SetShown(false);
    return panel;
}

void RegisterScreenScenes(World& world) {
    world.RegisterScene("Loading", 0, BuildLoading);
    world.RegisterScene("Menu", 1, BuildMenu);
    world.RegisterScene("LevelComplete", 3, BuildResults);
    world.classes().Add<Menu>();
    world.classes().Add<LoadingBar>();
    world.classes().Add<ColumnLayout>();
}

} // namespace screens
