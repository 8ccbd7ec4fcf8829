// SPDX-License-Identifier: MIT
#pragma once
// A lean world that runs the "Game" scene on the fixed step, with stored settings in memory, the log
// captured and stand-ins for the menu and results scenes (so a scene load by name can be watched).
#include "game/GameBot.h"
#include "game/GameManager.h"
#include "game/GameRegistry.h"
#include "game/Player.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/physics/Body.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace gametest {

class GameWorld : public ::testing::Test {
protected:
    explicit GameWorld(uint64_t seed = 1)
        : store_(eng::SettingsStore::InMemory()), prefs_(store_.get()), world_(seed) {}

    void SetUp() override {
        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
        game::Register(world_);
        for (auto [name, index] : {std::pair{"Menu", 1}, std::pair{"LevelComplete", 3}})
            world_.RegisterScene(name, index,
                                 [n = std::string(name)](eng::World& w) { w.CreateObject(n + "Stub"); });
    }
    void TearDown() override {
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }

    // Boots the game scene. Coins and owned characters can be prepared before.
    void StartGame() {
        world_.LoadSceneNow("Game");
        Frames(2); // creation, then scene start
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Plays a swipe through the input service and runs until its release frame has been seen.
    void Swipe(eng::Vector2 from, eng::Vector2 to, float seconds) {
        auto& input = world_.Get<eng::InputService>();
        input.ScriptSwipe(from, to, seconds);
        while (input.ScriptRunning())
            world_.Frame();
    }
    // A quick swipe aimed at where the next platform comes to rest (it may still be dropping in), then its
    // flight; the jar must be off.
    void LaunchAtNextPlatform() {
        float drop = 0;
        if (eng::SceneObject* next = player().createdobject.Get(); next && eng::Tween::Count(next) > 0)
            drop = player().newpos + 1 - next->transform().position().y;
        auto plan = game::GameBot::Plan(player(), 1.0f, {0, drop});
        ASSERT_TRUE(plan);
        Swipe(plan->from, plan->to, Player::kMaxHold);
        ASSERT_TRUE(player().flipped);
    }
    bool Click(const std::string& button) { return world_.Get<eng::UIService>().ClickByName(button); }
    void BackKey() {
        world_.Get<eng::InputService>().ScriptKeyPress(eng::Key::Back);
        Frames(1);
    }

    Player& player() { return *Player::instance(); }
    GameManager& gm() { return *GameManager::instance(); }
    eng::SceneObject& Character() { return *gm().players[static_cast<size_t>(GameManager::player() - 1)]; }
    eng::Body* Body() { return Character().FindComponent<eng::Body>(); }
    int Coins() { return eng::StoredSettings::GetInt("Coins", 0); }
    int Played(const char* clip) { return world_.Get<eng::AudioService>().PlayedCount(clip); }
    bool Logged(const std::string& text) { return eng::Log::Contains(text, eng::LogLevel::Info); }
    std::string SceneName() { return world_.activeScene().name; }
    eng::World& world() { return world_; }

    std::unique_ptr<eng::SettingsStore> store_;
    eng::StoredSettings::ScopedCurrent prefs_;
    eng::World world_;
};

} // namespace gametest
