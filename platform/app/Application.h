// SPDX-License-Identifier: MIT
#pragma once
#include "platform/app/Config.h"
#include "platform/core/Service.h"
#include "platform/net/Reachability.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

enum class ScreenOrientation { Portrait, Landscape };

// Opens addresses in other apps. The desktop one runs the system opener without a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
    // Once a frame: hears how earlier opens went.
    virtual void Poll() {}
};

class RecordingUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Runs xdg-open for each address. Its outcome is logged once it has ended (and been reaped, so none
// stays defunct): "Opened URL" when a browser took the link, an error with xdg-open's status otherwise.
// An opener still running when the app ends is left to the system.
class DesktopUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
    void Poll() override;
    size_t Running() const { return running_.size(); }

private:
    struct Child {
        int pid;
        std::string url;
    };
    std::vector<Child> running_;
};

// The app's identity and its ties to the device, for one World.
class AppService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::EndOfFrame, 30};
    explicit AppService(World& world) : world_(world) {}
    void OnStage(World& world, FrameStage stage) override { opener->Poll(); }

    Config config;
    std::string identifier = "com.vexogames.joltjardare"; // package id
    std::string version = "1.0";
    std::string productName = "Jolt Jar Dare";
    std::filesystem::path dataPath;
    bool isEditor = false;   // the authoring environment (--dev)
    bool fullScreen = false; // the app asked for full-screen mode (a desktop window keeps its size)
    // The one reachability of this World: the HTTP client and the SDK stand-ins fail at once while it is
    // NotReachable, and the next attempt after it comes back goes through.
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool NetworkReachable() const { return IsReachable(reachability); }
    std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
    // Set by a script (the drive's "orientation" and "aspect"): the device's orientation and the camera's
    // width / height, in place of what the screen's size says.
    std::optional<ScreenOrientation> orientationOverride;
    std::optional<float> aspectOverride;

    // Only http, https and market addresses are opened; anything else is refused with an error line.
    void OpenURL(const std::string& url);
    void Quit();

private:
    World& world_;
};

// Game-code facade over the current World's AppService.
struct Application {
    static AppService& Service();
    static const std::string& identifier() { return Service().identifier; }
    static const std::string& version() { return Service().version; }
    static const std::string& productName() { return Service().productName; }
    static std::string persistentDataPath() { return Service().dataPath.string(); }
    static bool isEditor() { return Service().isEditor; }
    static NetworkReachability internetReachability() { return Service().reachability; }
    static void OpenURL(const std::string& url) { Service().OpenURL(url); }
    static void Quit() { Service().Quit(); }
    static const Config& config() { return Service().config; }
};

// The screen size in pixels is the input service's (the backend keeps it up to date).
struct Screen {
    static int width();
    static int height();
    static ScreenOrientation orientation();
    static bool fullScreen() { return Application::Service().fullScreen; }
    static void SetFullScreen(bool on) { Application::Service().fullScreen = on; }
};

} // namespace eng
