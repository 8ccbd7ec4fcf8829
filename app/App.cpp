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
// Picks the per-user data folder and only builds the path, creating nothing. A variable that is
// set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the result is
// /home/u/.local/share/joltjar.
std::filesystem::path UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "joltjar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "joltjar";
    return std::filesystem::temp_directory_path() / "joltjar";
}

// A fresh private folder under the system's temporary folder. The app deletes it when it ends, so it
// never falls back to a folder it did not make: it says why when none can be made.
eng::Result<std::filesystem::path> MakeTempDir() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
    if (ec) return eng::Error{"no temporary folder to make a data folder in: " + ec.message()};
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string, and after success it holds the real folder name.
    std::string pattern = (parent / "joltjar-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return eng::Error{"could not make a private data folder in " + parent.string() + ": " +
                          std::strerror(errno)};
    return std::filesystem::path(pattern);
}
} // namespace

// The seed is read from options_ because the parameter has already been moved from; this needs
// options_ to be declared before world_ in the class.
App::App(AppOptions options) : options_(std::move(options)), world_(options_.seed) {
    // The engine modules the app runs; each works at the frame stage and rank it declares.
    auto& svc = world_.Create<eng::AppService>();
    world_.Create<eng::HttpService>();
    world_.Create<eng::InputService>();
    world_.Create<eng::UIService>();
    world_.Create<eng::AudioService>();
    world_.Create<eng::TweenService>();
    world_.Create<eng::PhysicsWorld>();
    // Defaults go in first, so that LoadConfigFile and SetConfig later work on top of them.
    svc.config = eng::Config(DefaultConfig());
    AddConfigChecks(svc.config);
    svc.isEditor = options_.dev;
    RegisterSubsystems(world_);
}

// tempDir_ is set only when PrepareStorage made the folder itself, so a folder chosen by option or
// setting is never deleted. The error_code overload keeps a failed removal from throwing out of
// the destructor.
App::~App() {
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

eng::Result<void> App::LoadConfigFile() {
    if (!options_.configFile) return {};
    return world_.Get<eng::AppService>().config.LoadFile(*options_.configFile);
}

eng::Result<void> App::SetConfig(const nlohmann::json& overrides) {
    if (started_) return eng::Error{"settings can only be changed before start"};
    return world_.Get<eng::AppService>().config.Apply(overrides);
}

void App::UseDataDir(std::filesystem::path folder) {
    // Once storage is ready PrepareStorage returns early, so a later choice would have no effect.
    JJ_ASSERT(!storageReady_, "The data folder is chosen before the stored settings are opened.");
    options_.dataDir = std::move(folder);
}

// The first match wins: the explicit option, the dataFolder setting, a temporary folder if asked
// for, then the user's folder. Repeated calls do nothing, so a caller may run it ahead of Start.
eng::Result<void> App::PrepareStorage() {
    if (storageReady_) return {};
    auto& svc = world_.Get<eng::AppService>();
    const auto& cfg = svc.config;
    if (options_.dataDir)
        svc.dataPath = *options_.dataDir;
    else if (!cfg.GetString("dataFolder").empty())
        svc.dataPath = cfg.GetString("dataFolder");
    else if (options_.temporaryDataDir) {
        JJ_TRY_SET(tempDir_, MakeTempDir());
        svc.dataPath = tempDir_;
    } else
        svc.dataPath = UserDataDir();
    world_.Get<eng::SettingsService>().Open(svc.dataPath);
    storageReady_ = true;
    return {};
}

eng::Result<void> App::Start(const std::optional<std::string>& scene) {
    if (started_) return eng::Error{"already started"};
    // Checked before storage is opened or any state changes, so a mistyped name leaves the app
    // able to start again.
    if (scene && !world_.HasScene(*scene)) {
        std::string known;
        for (const std::string& name : world_.scenes().Names())
            known += (known.empty() ? "" : ", ") + name;
        return eng::Error{"unknown scene '" + *scene + "'; the scenes: " + known};
    }
    JJ_TRY(PrepareStorage());
    auto& svc = world_.Get<eng::AppService>();
    const auto& cfg = svc.config;
    svc.identifier = cfg.GetString("packageId");
    svc.version = cfg.GetString("version");
    svc.productName = cfg.GetString("displayName");
    world_.Get<eng::HttpService>();
    // Set before objects and the scene are created, so a Start or SetConfig call made from their
    // code is refused.
    started_ = true;
    CreateProcessObjects(world_);
    // Without a name, the scene at index 0 is loaded.
    if (scene)
        world_.LoadSceneNow(*scene);
    else
        world_.LoadSceneNow(0);
    return {};
}

} // namespace app
