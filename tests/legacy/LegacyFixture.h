// SPDX-License-Identifier: MIT
#pragma once
// A headless World with the installation defaults, the legacy classes and scenes, in-memory stored
// settings that outlive the World (a second launch keeps them) and the log captured.

#include "app/AppConfig.h"
#include "legacy/AdManager.h"
#include "legacy/LegacySetup.h"
#include "platform/android/JavaBridge.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "support/ClosedPort.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace legacytest {

class LegacyTest : public ::testing::Test {
public:
    void SetUp() override {
        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
        store_ = eng::SettingsStore::InMemory();
        eng::StoredSettings::SetCurrent(store_.get());
        Launch();
    }
    void TearDown() override {
        world_.reset();
        eng::StoredSettings::SetCurrent(nullptr);
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }
    // A fresh World on the same stored settings.
    void Launch() {
        world_.reset();
        world_ = std::make_unique<eng::World>();
        world_->Get<eng::AppService>().config = eng::Config(testsupport::DefaultsWithClosedServices());
        legacy::Register(*world_);
    }
    eng::World& world() { return *world_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool Logged(const std::string& text, eng::LogLevel level = eng::LogLevel::Info) {
        return eng::Log::Contains(text, level);
    }
    int CountLogged(const std::string& text) {
        int n = 0;
        for (const auto& l : eng::Log::Captured())
            if (l.text == text) ++n;
        return n;
    }
    void ClearLog() { eng::Log::TakeCaptured(); }

    // A manager alone on an object, with the class's own defaults (no installation settings), live and
    // started. Its start-up path runs: the welcome gift is marked given first unless `firstRun`.
    AdManager& BareManager(bool firstRun = false) {
        if (!firstRun) eng::StoredSettings::SetString("IsGotWelcomeGift", "true");
        manager_ = world_->CreateObject("Manager")->AddComponent<AdManager>();
        manager_->ThirdNetworkName = "Unity";
        Frames(1);
        return *manager_;
    }
    // The sample flow as the app starts it with {"cmd":"start","scene":"MenuSample"}.
    void StartSampleFlow() {
        world_->LoadSceneNow("MenuSample");
        Frames(2);
    }
    AdManager& manager() { return *AdManager::instance(*world_).Get(); }
    eng::JavaBridge& bridge() { return world_->Get<eng::JavaBridge>(); }

    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::World> world_;
    AdManager* manager_ = nullptr;
};

} // namespace legacytest
