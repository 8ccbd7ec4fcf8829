// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"
#include "app/Drive.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// The whole app, headless, on the fixed step: a temporary data folder, the log captured, a recording
// address opener, the services aimed at a closed port. Tests boot scenes with Start("Game") and advance with
// Frames/Seconds.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
        MakeApp();
    }
    void TearDown() override {
        drive_.reset();
        app_.reset();
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }
    // Rebuilds the app on the same data folder (a second launch).
    void MakeApp(uint64_t seed = 1) {
        drive_.reset();
        app_.reset();
        app::AppOptions opts;
        opts.dataDir = dir_.path();
        opts.seed = seed;
        app_ = std::make_unique<app::App>(opts);
        AimServicesAtClosedPort();
    }
    // The publisher's services refuse at once, whatever listens on their default port; a test with a
    // server of its own sets the addresses again.
    void AimServicesAtClosedPort() {
        EXPECT_TRUE(testsupport::Succeeded(app_->SetConfig(ProcessClosedPort().ServiceSettings())));
    }
    void Start(std::optional<std::string> scene = std::nullopt) {
        ASSERT_TRUE(testsupport::Succeeded(app_->Start(scene)));
    }
    // Opens the stored settings before start, so a test can prepare them.
    void PrepareStorage() { ASSERT_TRUE(testsupport::Succeeded(app_->PrepareStorage())); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_->Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    eng::World& world() { return app_->world(); }
    app::App& application() { return *app_; }
    app::Drive& drive() {
        if (!drive_) drive_ = std::make_unique<app::Drive>(*app_);
        return *drive_;
    }
    nlohmann::json Send(const nlohmann::json& cmd) { return drive().Handle(cmd); }
    bool Logged(const std::string& text, eng::LogLevel level = eng::LogLevel::Info) {
        return eng::Log::Contains(text, level);
    }

    TempDir dir_;
    std::unique_ptr<app::App> app_;
    std::unique_ptr<app::Drive> drive_;
};

} // namespace testsupport
