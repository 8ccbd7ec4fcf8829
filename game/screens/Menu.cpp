// SPDX-License-Identifier: MIT
#include "game/screens/Menu.h"

#include "game/AdsCalls.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/Store.h"
#include "kit/GameData.h"
#include "platform/android/AndroidIntent.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"

using eng::StoredSettings;

// Runs the main menu: it seeds the stored values on a first start, springs the title in, keeps the
// coin text current and turns button names into actions. Buttons and the back key share
// MenuActions, so closing the exit page works the same from either. The store and exit pages are
// overlays on this scene, while play loads another one after a short delay.
Menu::Menu() : subject("Jolt Jar Dare") {
    const auto& cfg = eng::Application::config();
    // The two settings are joined with nothing between them, so the prefix must already end where
    // the package id begins.
    body = cfg.GetString("storeLinkPrefix") + cfg.GetString("packageId");
}

void Menu::OnStarted() {
    // "Dummy" marks that the defaults were written. Once it is 1 this block is skipped, so later
    // visits to the menu keep the best score and coins.
    if (StoredSettings::GetInt("Dummy") <= 0) {
        StoredSettings::SetInt("Player1", 1);
        StoredSettings::SetInt("BestScore", 0);
        StoredSettings::SetInt("Dummy", 1);
        StoredSettings::SetInt(GameData::kCoinsKey, 20);
    }
    if (title) {
        // The built scale is read before the title is collapsed to zero, since it is the size the
        // spring must return to.
        eng::Vector3 s = title->transform().localScale();
        title->transform().SetLocalScale({0, 0, 0});
        eng::Tween::ScaleTo(title.Get(),
                            {.x = s.x, .y = s.y, .z = s.z, .time = 0.5f, .easetype = eng::EaseType::Spring});
    }
    // Sound is switched back on each time the menu starts, so a mute chosen earlier does not
    // survive a return here; CheckSound then applies it to the volume and the icon.
    sound() = true;
    CheckSound();
}

void Menu::OnFrame() {
    if (TotalCoinsTxt) TotalCoinsTxt->text = std::to_string(StoredSettings::GetInt("TotalCoins"));
    // The back key as a phone player expects it: it closes what is open, and on the bare menu it asks
    // whether to leave.
    if (eng::Input::KeyDown(eng::KeyCode::Escape)) {
        // The store is tested first, so with both pages open one press closes the store and leaves
        // the exit page for the next.
        if (screens::IsShown(store.Get())) {
            if (auto* panel = store->FindComponent<Store>()) panel->StoreActions("storeclose");
        } else if (screens::IsShown(exitobj.Get())) {
            MenuActions("no");
        } else {
            ShowExitPage();
        }
    }
}

void Menu::CheckSound() {
    eng::AudioListener::SetVolume(sound() ? 1.0f : 0.0f);
    if (soundobj) soundobj->sprite = sound() ? soff : son;
}

void Menu::MenuActions(std::string name1) {
    // While the store is open the menu's buttons do nothing; only the exit page's two answers
    // still get through.
    if (screens::IsShown(store.Get()) && name1 != "yes" && name1 != "no") return;
    if (name1 == "Play") {
        CallLater("NextLevel", 0.5f);
    } else if (name1 == "moregames") {
        game::calls::ShowMoreGames();
    } else if (name1 == "sound") {
        sound() = !sound();
        CheckSound();
        eng::Debug::Log("sound");
    } else if (name1 == "store") {
        if (store) {
            store->SetShown(true);
            eng::Tween::ScaleTo(store.Get(),
                                {.x = 1, .y = 1, .time = 0.5f, .easetype = eng::EaseType::Spring});
        }
        eng::Debug::Log("store");
    } else if (name1 == "rate") {
        game::calls::Rate();
    } else if (name1 == "share") {
        game::calls::ShareNative();
    } else if (name1 == "achievements") {
        eng::Debug::Log("achievements");
    } else if (name1 == "leaderboard") {
    } else if (name1 == "yes") {
        eng::Application::Quit();
    } else if (name1 == "no") {
        // The exit page is hidden by scaling it to zero and shown by ShowExitPage scaling it up
        // again; its object is never switched off here.
        if (exitobj) exitobj->transform().SetLocalScale({0, 0, 0});
    }
}

void Menu::NextLevel() {
    eng::Scenes::Load("Game");
}

void Menu::ShowExitPage() {
    if (exitobj) exitobj->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
}

void Menu::shareText() {
    // Sends the subject and the store link built in the constructor as plain text; the "share"
    // button takes another route, through ShareNative.
    eng::AndroidIntent intent{
        eng::kActionSend, "text/plain", {{eng::kExtraSubject, subject}, {eng::kExtraText, body}}};
    eng::AndroidActivity::StartActivity(intent);
}
