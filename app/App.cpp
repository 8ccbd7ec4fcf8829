// SPDX-License-Identifier: MIT
#include "app/App.h"

#include "app/AppConfig.h"
#include "app/Subsystems.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/input/InputService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIService.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {
std::filesystem::path UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "joltjar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "joltjar";
    return std::filesystem::temp_directory_path() / "joltjar";
}

// A fresh private folder under the system's temporary folder. The app deletes it when it ends, so it
// never falls back to a folder it did not make: empty with `error` set when none can be made.
std::filesystem::path MakeTempDir(std::string& error) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder to make a data folder in: " + ec.message();
        return {};
    }
    std::string pattern = (parent / "joltjar-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "could not make a private data folder in " + parent.string() + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}
} // namespace

App::App(AppOptions options) : options_(std::move(options)), world_(options_.seed) {
    // The engine modules the app runs; each works at the frame stage and rank it declares.
    auto& svc = world_.Create<eng::AppService>();
    world_.Create<eng::HttpService>();
    world_.Create<eng::InputService>();
    world_.Create<eng::UIService>();
    world_.Create<eng::AudioService>();
    world_.Create<eng::TweenService>();
    world_.Create<eng::PhysicsWorld>();
    svc.config = eng::Config(DefaultConfig());
    AddConfigChecks(svc.config);
    svc.isEditor = options_.dev;
    RegisterSubsystems(world_);
}

App::~App() {
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

bool App::LoadConfigFile(std::string& error) {
    if (!options_.configFile) return true;
    return world_.Get<eng::AppService>().config.LoadFile(*options_.configFile, error);
}

bool App::SetConfig(const nlohmann::json& overrides, std::string& error) {
    if (started_) {
        error = "settings can only be changed before start";
        return false;
    }
    return world_.Get<eng::AppService>().config.Apply(overrides, error);
}

void App::UseDataDir(std::filesystem::path folder) {
    JJ_ASSERT(!storageReady_, "The data folder is chosen before the stored settings are opened.");
    options_.dataDir = std::move(folder);
}

bool App::PrepareStorage(std::string& error) {
    if (storageReady_) return true;
    auto& svc = world_.Get<eng::AppService>();
    const auto& cfg = svc.config;
    if (options_.dataDir)
        svc.dataPath = *options_.dataDir;
    else if (!cfg.GetString("dataFolder").empty())
        svc.dataPath = cfg.GetString("dataFolder");
    else if (options_.temporaryDataDir) {
        tempDir_ = MakeTempDir(error);
        if (tempDir_.empty()) return false;
        svc.dataPath = tempDir_;
    } else
        svc.dataPath = UserDataDir();
    world_.Get<eng::SettingsService>().Open(svc.dataPath);
    storageReady_ = true;
    return true;
}

bool App::Start(const std::optional<std::string>& scene, std::string& error) {
    if (started_) {
        error = "already started";
        return false;
    }
    if (scene && !world_.HasScene(*scene)) {
        error = "unknown scene '" + *scene + "'";
        return false;
    }
    if (!PrepareStorage(error)) return false;
    auto& svc = world_.Get<eng::AppService>();
    const auto& cfg = svc.config;
    svc.identifier = cfg.GetString("packageId");
    svc.version = cfg.GetString("version");
    svc.productName = cfg.GetString("displayName");
    world_.Get<eng::HttpService>();
    started_ = true;
    CreateProcessObjects(world_);
    if (scene)
        world_.LoadSceneNow(*scene);
    else
        world_.LoadSceneNow(0);
    return true;
}

} // namespace app
