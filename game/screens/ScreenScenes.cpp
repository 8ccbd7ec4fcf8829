// SPDX-License-Identifier: MIT
#include "game/screens/ScreenScenes.h"

#include "game/screens/Menu.h"
#include "game/screens/PlinkLinker.h"
#include "game/screens/Store.h"
#include "game/screens/Widgets.h"
#include "platform/core/World.h"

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

void BuildLoading(World& w) {
    SceneObject* root = w.CreateObject("PlinkLinker");
    auto* linker = root->AddComponent<PlinkLinker>();
    SceneObject* page = widgets::PanelObject(w, "loadingPage", nullptr, {0, 0}, {540, 960}, kBackdrop);
    widgets::Label(w, "loadingTitle", page, {0, 120}, {500, 90}, "Jolt Jar Dare", 60, {1, 0.85f, 0.3f, 1});
    widgets::Label(w, "loadingText", page, {0, -60}, {500, 50}, "Loading...", 32);
    linker->loadingPage = page;
}

void BuildMenu(World& w) {
    SceneObject* canvas = widgets::PanelObject(w, "MenuCanvas", nullptr, {0, 0}, {540, 960}, kBackdrop);
    SceneObject* root = w.CreateObject("Menu");
    auto* menu = root->AddComponent<Menu>();
    auto bind = [menu](eng::Button* b) { b->AddListenerWithName(*menu, "MenuActions"); };

    eng::Text* title =
        widgets::Label(w, "title", canvas, {0, 280}, {520, 120}, "Jolt Jar Dare", 64, {1, 0.85f, 0.3f, 1});
    menu->title = &title->sceneObject();

    widgets::Label(w, "coinsLabel", canvas, {-60, -40}, {200, 40}, "TOTAL", 24, {0.8f, 0.8f, 0.9f, 1},
                   eng::Anchor::TopRight);
    menu->TotalCoinsTxt = widgets::Label(w, "TotalCoinsTxt", canvas, {-60, -80}, {200, 44}, "0", 34,
                                         {1, 0.9f, 0.4f, 1}, eng::Anchor::TopRight);

    bind(widgets::NamedButton(w, "Play", canvas, {0, 60}, {300, 110}, "PLAY", kPlay));
    eng::Button* soundButton =
        widgets::NamedButton(w, "sound", canvas, {0, -130}, {140, 90}, "SOUND", kButton);
    bind(soundButton);
    menu->soundobj = soundButton->sceneObject().GetComponent<eng::Image>();
    menu->son = eng::Sprite("sound_on");
    menu->soff = eng::Sprite("sound_off");
    bind(widgets::NamedButton(w, "store", canvas, {-165, -130}, {140, 90}, "COINS", kButton));
    bind(widgets::NamedButton(w, "share", canvas, {165, -130}, {140, 90}, "SHARE", kButton));
    bind(widgets::NamedButton(w, "rate", canvas, {-165, -240}, {140, 90}, "RATE", kButton));
    bind(widgets::NamedButton(w, "moregames", canvas, {0, -240}, {140, 90}, "MORE", kButton));
    bind(widgets::NamedButton(w, "achievements", canvas, {165, -240}, {140, 90}, "BADGES", kButton));
    bind(widgets::NamedButton(w, "leaderboard", canvas, {0, -350}, {200, 80}, "LEADERS", kButton));
    eng::Button* exit =
        widgets::NamedButton(w, "exit", canvas, {60, -50}, {100, 60}, "EXIT", kYes, eng::Anchor::TopLeft);
    eng::Ref<Menu> menuRef = menu;
    exit->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->ShowExitPage();
    });

    SceneObject* exitPanel = widgets::PanelObject(w, "exitobj", canvas, {0, 0}, {420, 300}, kPanel);
    widgets::Label(w, "exitText", exitPanel, {0, 70}, {400, 60}, "Leave the game?", 36);
    bind(widgets::NamedButton(w, "yes", exitPanel, {-90, -60}, {150, 80}, "YES", kYes));
    bind(widgets::NamedButton(w, "no", exitPanel, {90, -60}, {150, 80}, "NO", kNo));
    exitPanel->transform().SetLocalScale({0, 0, 0});
    menu->exitobj = exitPanel;

    menu->store = BuildCoinsPanel(w, canvas);
}

} // namespace

SceneObject* BuildCoinsPanel(World& w, SceneObject* parent) {
    // A dim backdrop over the whole screen, so nothing behind the panel takes a press while it is open.
    SceneObject* panel = widgets::PanelObject(w, "Store", parent, {0, 0}, {540, 960}, {0, 0, 0, 0.6f});
    auto* store = panel->AddComponent<Store>();
    SceneObject* card = widgets::PanelObject(w, "StoreCard", panel, {0, 0}, {440, 420}, kPanel);
    widgets::Label(w, "storeTitle", card, {0, 140}, {400, 60}, "COINS", 44, {1, 0.85f, 0.3f, 1});
    store->cointext = widgets::Label(w, "cointext", card, {0, 40}, {400, 80}, "0", 64, {1, 0.9f, 0.4f, 1});
    widgets::Label(w, "storeHint", card, {0, -40}, {400, 40}, "Earn coins by landing upright", 22);
    widgets::NamedButton(w, "storeclose", card, {0, -140}, {180, 80}, "CLOSE", kButton)
        ->AddListenerWithName(*store, "StoreActions");
    panel->transform().SetLocalScale({0, 0, 1});
    panel->SetActive(false);
    return panel;
}

void RegisterScreenScenes(World& world) {
    world.RegisterScene("Loading", 0, BuildLoading);
    world.RegisterScene("Menu", 1, BuildMenu);
    world.RegisterScene("LevelComplete", 3, BuildResults);
    world.classes().Add<Menu>();
}

} // namespace screens
