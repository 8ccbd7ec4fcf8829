// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"
#include "platform/core/World.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configFile;
    uint64_t seed = 1;
    bool dev = false;
    bool temporaryDataDir = false; // make a fresh one when dataDir is not given
};

// The app: one World with every engine service, the installation settings, the scenes of the game
// and the process-wide objects. The same for the window, the headless runs, the drive interface and
// the tests.
class App {
public:
    explicit App(AppOptions options);
    ~App();

    eng::World& world() { return world_; }
    const AppOptions& options() const { return options_; }

    // Settings before start: the file (if any) first, then overrides.
    eng::Result<void> LoadConfigFile();
    eng::Result<void> SetConfig(const nlohmann::json& overrides);

    // Opens the stored settings, makes the process-wide objects and loads the first scene (build index
    // 0) or the named one. Refuses an unknown scene and a second start.
    eng::Result<void> Start(const std::optional<std::string>& scene);
    bool started() const { return started_; }
    // Opens the stored settings early (the drive interface prepares state before start).
    eng::Result<void> PrepareStorage();
    // The data folder to use in place of the one the options name; before the storage is opened.
    void UseDataDir(std::filesystem::path folder);

    void Frame(double unscaledDt = eng::Clock::kFixedStep) { world_.Frame(unscaledDt); }

private:
    AppOptions options_;
    eng::World world_;
    bool started_ = false;
    bool storageReady_ = false;
    std::filesystem::path tempDir_;
};

} // namespace app
