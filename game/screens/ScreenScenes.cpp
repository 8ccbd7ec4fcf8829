// SPDX-License-Identifier: MIT
#include "game/screens/ScreenScenes.h"

#include "game/screens/LoadingBar.h"
#include "game/screens/Menu.h"
#include "game/screens/PlinkLinker.h"
#include "game/screens/Store.h"
#include "game/screens/Widgets.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UIFactory.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace screens {
namespace {
const Color kBackdrop{0.11f, 0.13f, 0.22f, 1};
const Color kPanel{0.18f, 0.21f, 0.34f, 0.96f};
const Color kPlay{0.98f, 0.62f, 0.16f, 1};
const Color kButton{0.27f, 0.55f, 0.85f, 1};
const Color kYes{0.85f, 0.3f, 0.3f, 1};
const Color kNo{0.3f, 0.7f, 0.4f, 1};
const Color kShare{0.15f, 0.68f, 0.38f, 1};    // WhatsApp's green
const Color kSubscribe{0.86f, 0.2f, 0.18f, 1}; // the channel's red

// Backdrops reach past the reference canvas so that screens of other shapes show no bare edges.
constexpr eng::Vector2 kBackdropSize{2400, 2400};

void BuildLoading(World& w) {
    SceneObject* root = w.CreateObject("PlinkLinker");
    auto* linker = root->AddComponent<PlinkLinker>();
    SceneObject* page = widgets::PanelObject(w, "loadingPage", nullptr, {0, 0}, kBackdropSize, kBackdrop);
    SceneObject* jar = eng::CreateUIObject(w, "loadingJar", page, {0, 250}, {150, 150});
    jar->AddComponent<eng::Image>(eng::Sprite("star"))->raycastTarget = false;
    widgets::Title(w, "loadingTitle", page, {0, 80}, {500, 100}, "Jolt Jar Dare", 64);
    widgets::Label(w, "loadingTagline", page, {0, 10}, {480, 40}, "Flip it. Land it. Dare it.", 26,
                   widgets::kCaption)
        ->raycastTarget = false;
    // The wait itself stays as it is (10 s of game time); the bar shows how far along it is.
    SceneObject* track =
        widgets::PanelObject(w, "loadingTrack", page, {0, -170}, {380, 26}, {0.05f, 0.06f, 0.12f, 1});
    track->FindComponent<eng::Panel>()->cornerRadius = 13;
    SceneObject* fill = eng::CreateUIObject(w, "loadingFill", track, {0, 0}, {372, 18});
    auto* bar = fill->AddComponent<eng::Image>(eng::Sprite("loading_fill"));
    bar->color = widgets::kGold;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    fill->AddComponent<LoadingBar>()->seconds = 10;
    widgets::Label(w, "loadingText", page, {0, -220}, {500, 44}, "Loading...", 28)->raycastTarget = false;
    linker->loadingPage = page;
}

void BuildMenu(World& w) {
    SceneObject* canvas = widgets::PanelObject(w, "MenuCanvas", nullptr, {0, 0}, kBackdropSize, kBackdrop);
    SceneObject* root = w.CreateObject("Menu");
    auto* menu = root->AddComponent<Menu>();
    auto bind = [menu](eng::Button* b) { b->AddListenerWithName(*menu, "MenuActions"); };
    // Everything but the panels lives in the safe area: clear of the banner on every screen.
    SceneObject* safe = eng::CreateUIObject(w, "MenuSafeArea", canvas, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();

    // Top bar: leave on the left, the coin tally on the right.
    eng::Button* exit = widgets::RoundButton(w, "exit", safe, {-205, 410}, 72, "exit");
    eng::Ref<Menu> menuRef = menu;
    exit->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ShowExitPage();
    });
    SceneObject* tally = widgets::PanelObject(w, "coinsTally", safe, {140, 410}, {220, 72}, kPanel);
    tally->FindComponent<eng::Panel>()->cornerRadius = 36;
    SceneObject* coin = eng::CreateUIObject(w, "coinsIcon", tally, {-78, 0}, {54, 54});
    coin->AddComponent<eng::Image>(eng::Sprite("coin"))->raycastTarget = false;
    widgets::Label(w, "coinsLabel", tally, {24, 18}, {140, 24}, "TOTAL", 18, widgets::kCaption)
        ->raycastTarget = false;
    menu->TotalCoinsTxt =
        widgets::Label(w, "TotalCoinsTxt", tally, {24, -10}, {140, 38}, "0", 32, widgets::kGold);
    menu->TotalCoinsTxt->wrap = false;
    menu->TotalCoinsTxt->bold = true;

    eng::Text* title = widgets::Title(w, "title", safe, {0, 250}, {520, 170}, "Jolt Jar Dare", 76);
    menu->title = &title->sceneObject();

    bind(widgets::NamedButton(w, "Play", safe, {0, 60}, {320, 120}, "PLAY", kPlay));
    constexpr float kRound = 96;
    eng::Button* soundButton = widgets::RoundButton(w, "sound", safe, {-195, -95}, kRound, "sound", "SOUND");
    bind(soundButton);
    menu->soundobj = soundButton->sceneObject().FindComponent<eng::Image>();
    menu->son = eng::Sprite("sound_on_round");
    menu->soff = eng::Sprite("sound_off_round");
    bind(widgets::RoundButton(w, "store", safe, {-65, -95}, kRound, "coins", "COINS"));
    bind(widgets::RoundButton(w, "share", safe, {65, -95}, kRound, "share", "SHARE"));
    bind(widgets::RoundButton(w, "rate", safe, {195, -95}, kRound, "rate", "RATE"));
    bind(widgets::RoundButton(w, "moregames", safe, {-130, -210}, kRound, "more", "MORE GAMES"));
    bind(widgets::RoundButton(w, "achievements", safe, {0, -210}, kRound, "trophy", "BADGES"));
    bind(widgets::RoundButton(w, "leaderboard", safe, {130, -210}, kRound, "leaderboard", "LEADERS"));
    // The developer's way into the legacy manager's sample flow (its scenes are the legacy subsystem's).
    if (eng::Application::isEditor())
        widgets::NamedButton(w, "samples", safe, {0, -320}, {200, 60}, "SAMPLES", kButton)
            ->onClick.AddListener([] { eng::Scenes::Load("MenuSample"); });

    // The exit panel: a dim layer over the screen (so nothing behind it takes a press) with its card.
    SceneObject* exitPanel =
        widgets::PanelObject(w, "exitobj", canvas, {0, 0}, kBackdropSize, {0, 0, 0, 0.55f});
    SceneObject* exitCard = widgets::Card(w, "exitCard", exitPanel, {0, 0}, {400, 280}, kPanel);
    widgets::Title(w, "exitText", exitCard, {0, 70}, {360, 60}, "Leave the game?", 38);
    bind(widgets::NamedButton(w, "yes", exitCard, {-92, -60}, {160, 84}, "YES", kYes));
    bind(widgets::NamedButton(w, "no", exitCard, {92, -60}, {160, 84}, "NO", kNo));
    exitPanel->transform().SetLocalScale({0, 0, 0});
    menu->exitobj = exitPanel;

    menu->store = BuildCoinsPanel(w, canvas);
}

} // namespace

SceneObject* BuildCoinsPanel(World& w, SceneObject* parent) {
    // A dim backdrop over the whole screen, so nothing behind the panel takes a press while it is open.
    SceneObject* panel = widgets::PanelObject(w, "Store", parent, {0, 0}, kBackdropSize, {0, 0, 0, 0.6f});
    auto* store = panel->AddComponent<Store>();
    SceneObject* card = widgets::Card(w, "StoreCard", panel, {0, 0}, {440, 640}, kPanel);
    widgets::Title(w, "storeTitle", card, {0, 260}, {400, 60}, "COINS", 46);
    SceneObject* coin = eng::CreateUIObject(w, "storeCoin", card, {0, 170}, {96, 96});
    coin->AddComponent<eng::Image>(eng::Sprite("coin"))->raycastTarget = false;
    store->cointext = widgets::Label(w, "cointext", card, {0, 80}, {400, 76}, "0", 64, widgets::kGold);
    store->cointext->wrap = false;
    store->cointext->bold = true;
    widgets::Label(w, "storeHint", card, {0, 15}, {390, 40}, "Earn coins by landing upright", 24,
                   widgets::kCaption)
        ->raycastTarget = false;
    // Or by recommending the game: paid once the player is back from WhatsApp or the channel page.
    widgets::NamedButton(w, "storeshare", card, {0, -70}, {360, 76}, "SHARE  +25", kShare)
        ->AddListenerWithName(*store, "StoreActions");
    eng::Button* subscribe =
        widgets::NamedButton(w, "storesubscribe", card, {0, -160}, {360, 76}, "SUBSCRIBE  +1000", kSubscribe);
    subscribe->AddListenerWithName(*store, "StoreActions");
    store->subscribeButton = subscribe;
    widgets::NamedButton(w, "storeclose", card, {0, -260}, {200, 80}, "CLOSE", kButton)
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
}

} // namespace screens
