// SPDX-License-Identifier: MIT
// The developer's window in a real window, worked as a person works it: the pointer and keys go in
// through the X server (xdotool), Dear ImGui reads them as it reads a mouse, and the drive interface
// over the same app checks what changed. The Window* tests need a display: scripts/test.sh runs them
// under xvfb-run with JJ_XVFB_TESTS=1; elsewhere they are skipped. With JJ_SCREENS_DIR set, the
// panels' screenshots are written there (scripts/devwindow-screens.sh makes docs/screens/ with it).
#include "app/devwindow/DevWindow.h"
#include "app/App.h"
#include "app/Drive.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/net/ImageDecode.h"
#include "platform/render/ShapeRenderer.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"
#include "support/TempDir.h"
#include "support/WindowRun.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <iterator>

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "jj developer window test";
constexpr const char* kXdotool = "/usr/bin/xdotool";

class DevWindowSession {
public:
    // `width`: the window's width in pixels (its height stays the game's 960).
    explicit DevWindowSession(int width = 540) : app_(Options()), dev_(app_.world()) {
        eng::Log::SetCapture(true);
        eng::BackendOptions options;
        options.width = width;
        options.title = kTitle;
        options.sound = false;
        options.pace = false;
        std::string why;
        backend_ = eng::CreateBackend(options, &why);
        if (!backend_->HasWindow()) {
            error = "no window: " + why;
            return;
        }
        backend_->Attach(app_.world());
        backend_->SetTool(&dev_);
        EXPECT_TRUE(
            testsupport::Succeeded(app_.SetConfig(testsupport::ProcessClosedPort().ServiceSettings())));
        if (eng::Result<void> started = app_.Start(std::string("Game")); !started)
            error = started.error().message;
        drive_ = std::make_unique<app::Drive>(app_);
        int status = 0;
        const std::string ids = testsupport::RunProgram(kXdotool, {"search", "--name", kTitle}, "", status);
        window_ = ids.substr(0, ids.find('\n'));
        if (status != 0 || window_.empty())
            error = "xdotool found no window named \"" + std::string(kTitle) + "\"";
    }
    ~DevWindowSession() {
        backend_->SetTool(nullptr);
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }

    std::string error;
    app::DevWindow& dev() { return dev_; }
    eng::Backend& backend() { return *backend_; }
    json Drive(const json& command) { return drive_->Handle(command); }
    eng::World& world() { return app_.world(); }

    // One turn of the main loop. Present gets the world time of this turn but the frame time and
    // rate of the turn before, since those are known only once Present has returned.
    void Frame() {
        using Clock = std::chrono::steady_clock;
        backend_->PumpEvents(app_.world());
        const Clock::time_point start = Clock::now();
        // The tool decides whether the world moves: while paused no world frame runs, but events
        // and drawing go on, so the panel can still be clicked to step or resume.
        if (dev_.TakeFrame()) app_.Frame();
        stats_.worldSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        backend_->Present(app_.world(), stats_);
        stats_.frameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        stats_.framesPerSecond = 1 / stats_.frameSeconds;
        // Thrown away every turn, so captured lines do not pile up over hundreds of frames.
        eng::Log::TakeCaptured();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds (the X server answers in its own time); false after many.
    template <class F> bool FramesUntil(F done) {
        for (int i = 0; i < 300; ++i) {
            if (done()) return true;
            Frame();
        }
        // Asked once more, because the 300th frame may be the one that brought it.
        return done();
    }

    // The key is put straight into SDL's queue, without xdotool, so it does not depend on which
    // window has the keyboard focus. The next Frame picks it up.
    void PressF1() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&e);
        Frames(2);
    }

    void Xdotool(std::vector<std::string> args) {
        int status = 0;
        testsupport::RunProgram(kXdotool, args, "", status);
        EXPECT_EQ(status, 0) << "xdotool " << args[0];
    }

    // Points at the named widget (`dx` pixels from its left edge, or its middle) and clicks it.
    void Click(const std::string& widget, float dx = -1) {
        PointAt(widget, dx);
        Xdotool({"mousedown", "1"});
        ASSERT_TRUE(FramesUntil([] { return ImGui::GetIO().MouseDown[0]; }));
        Xdotool({"mouseup", "1"});
        ASSERT_TRUE(FramesUntil([] { return !ImGui::GetIO().MouseDown[0]; }));
        Frames(3);
    }
    // Clicks the named widget twice, quicker than a frame: both clicks reach the window between the
    // same two frames.
    void ClickTwiceAtOnce(const std::string& widget) {
        PointAt(widget);
        Xdotool({"click", "--repeat", "2", "--delay", "1", "1"});
    }
    void PointAt(const std::string& widget, float dx = -1) {
        Frames(2);
        auto box = dev_.widgets().Find(widget);
        ASSERT_TRUE(box) << "no widget " << widget << " in the latest frame";
        ASSERT_TRUE(box->visible) << widget << " is scrolled out of view";
        const float x = dx < 0 ? box->cx() : box->x0 + dx, y = box->cy();
        Xdotool({"mousemove", "--window", window_, std::to_string(static_cast<int>(x)),
                 std::to_string(static_cast<int>(y))});
        const auto there = [&] {
            const ImVec2 at = ImGui::GetIO().MousePos;
            return std::abs(at.x - std::floor(x)) < 1 && std::abs(at.y - std::floor(y)) < 1;
        };
        ASSERT_TRUE(FramesUntil(there))
            << "the pointer did not reach " << widget << " at " << x << "," << y << "; Dear ImGui has it at "
            << ImGui::GetIO().MousePos.x << "," << ImGui::GetIO().MousePos.y;
        Frames(2);
    }

    // Turns the mouse wheel over the named area (or the middle of the developer's window) until the
    // widget is in view.
    void ScrollTo(const std::string& widget, const std::string& over = "") {
        for (int i = 0; i < 40; ++i) {
            Frames(2);
            auto box = dev_.widgets().Find(widget);
            ASSERT_TRUE(box) << "no widget " << widget;
            if (box->visible && box->y1 < ImGui::GetIO().DisplaySize.y) return;
            ImVec2 at;
            if (over.empty()) {
                const ImGuiWindow* window = ImGui::FindWindowByName(app::DevWindow::kTitle);
                ASSERT_TRUE(window);
                at = window->Rect().GetCenter();
            } else {
                auto area = dev_.widgets().Find(over);
                ASSERT_TRUE(area) << "no widget " << over;
                at = {area->cx(), area->cy()};
            }
            Xdotool({"mousemove", "--window", window_, std::to_string(static_cast<int>(at.x)),
                     std::to_string(static_cast<int>(at.y))});
            Frames(3);
            Xdotool({"click", "5"});
        }
        FAIL() << "the wheel did not bring " << widget << " into view";
    }

    // The text goes to whatever has the keyboard focus, so click the input box first. The frames
    // afterwards let the last keys arrive and take effect.
    void Type(const std::string& text) {
        Xdotool({"type", "--delay", "30", text});
        Frames(10);
    }
    void Key(const std::string& key) {
        Xdotool({"key", key});
        Frames(5);
    }

    // Writes a screenshot; empty on failure (with the reason in a test failure).
    eng::Result<eng::ImageRGBA> Screenshot(const fs::path& path) {
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // failure the read still runs, and its result is what the caller has to check.
        EXPECT_TRUE(testsupport::Succeeded(backend_->Screenshot(app_.world(), path.string())));
        return testsupport::ReadPng(path);
    }

private:
    static app::AppOptions Options() {
        app::AppOptions o;
        o.temporaryDataDir = true;
        return o;
    }
    // The order of these members matters: the tool is built from the app's world, and members are
    // destroyed in reverse, so the drive and the backend go before the tool and the app they work
    // on.
    app::App app_;
    app::DevWindow dev_;
    std::unique_ptr<eng::Backend> backend_;
    std::unique_ptr<app::Drive> drive_;
    std::string window_;
    eng::FrameStats stats_;
};

// An empty variable counts as unset; otherwise the screenshots would go to an empty path.
fs::path ScreensDir(const fs::path& fallback) {
    if (const char* dir = std::getenv("JJ_SCREENS_DIR"); dir && *dir) return dir;
    return fallback;
}

// Counts pixels whose red, green and blue differences add up to more than 30: 10 in each channel
// is not counted, 11, 10 and 10 is. Alpha is ignored, and the comparison stops at the end of the
// shorter image.
int DifferentPixels(const eng::ImageRGBA& a, const eng::ImageRGBA& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4)
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
            30)
            ++n;
    return n;
}

} // namespace

TEST(WindowDevTools, TheInspectorFindsAComponentAndEditsAFieldThatInspectThenAnswers) {
    JJ_SKIP_WITHOUT_DISPLAY();
    DevWindowSession s;
    ASSERT_EQ(s.error, "");
    s.Frames(5);
    EXPECT_FALSE(s.backend().toolOpen()) << "closed until F1";
    s.PressF1();
    ASSERT_TRUE(s.backend().toolOpen());

    s.Click("tab:inspector");
    s.Click("inspector:filter");
    s.Type("Player");
    EXPECT_EQ(s.dev().inspector().filter, "Player");
    s.Click("object:GameController", 40);
    ASSERT_TRUE(s.dev().inspector().selected());
    EXPECT_EQ(s.dev().inspector().selected()->name, "GameController");

    s.Click("component:Player");
    ASSERT_TRUE(s.dev().widgets().Find("field:Player.nooftimes")) << "Player folds open to its fields";
    // Read before the edit, so that the 7 found later can only have come from the typing.
    EXPECT_EQ(s.Drive({{"cmd", "inspect"}, {"component", "Player"}})["fields"]["nooftimes"], 1);
    // Clicking a number box selects its text; typing replaces it.
    s.ScrollTo("field:Player.nooftimes", "component:Player");
    s.Click("field:Player.nooftimes", 20);
    s.Type("7");
    s.Key("Return");
    // The answer comes through the drive and not the panel, which shows that the edit reached the
    // component itself and not just the text box.
    const json answer = s.Drive({{"cmd", "inspect"}, {"component", "Player"}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
    EXPECT_EQ(answer["fields"]["nooftimes"], 7) << answer["fields"];

    // A class-wide field beside the component's own, edited the same way.
    s.Click("classfield:Player.dead", 8);
    EXPECT_EQ(s.Drive({{"cmd", "inspect"}, {"component", "Player"}})["static"]["dead"], true);
}

TEST(WindowDevTools, TheServicesPanelSwitchesTheNetworkTheDriveReportsAndEachPanelHasAScreenshot) {
    JJ_SKIP_WITHOUT_DISPLAY();
    DevWindowSession s;
    ASSERT_EQ(s.error, "");
    s.Frames(30);
    const testsupport::TempDir tmpFolder{"devwindow"};
    const fs::path& tmp = tmpFolder.path();
    const auto closed = s.Screenshot(tmp / "closed.png");
    s.PressF1();

    EXPECT_EQ(s.Drive({{"cmd", "net"}})["reachable"], "lan");
    s.Click("tab:services");
    s.Click("net:none", 6);
    EXPECT_EQ(s.Drive({{"cmd", "net"}})["reachable"], "none");
    s.Click("net:carrier", 6);
    EXPECT_EQ(s.Drive({{"cmd", "net"}})["reachable"], "carrier");
    // Pause holds the world still; a step runs one frame.
    s.Click("time:pause");
    ASSERT_TRUE(s.dev().services().paused);
    const double paused = s.Drive({{"cmd", "scene"}})["unscaledTime"].get<double>();
    s.Frames(10);
    EXPECT_EQ(s.Drive({{"cmd", "scene"}})["unscaledTime"].get<double>(), paused) << "held still";
    s.Click("time:step");
    EXPECT_NEAR(s.Drive({{"cmd", "scene"}})["unscaledTime"].get<double>(), paused + 1.0 / 60, 1e-6)
        << "one frame";
    s.ClickTwiceAtOnce("time:step");
    s.FramesUntil([&] {
        return s.Drive({{"cmd", "scene"}})["unscaledTime"].get<double>() > paused + 2.5 / 60;
    });
    EXPECT_NEAR(s.Drive({{"cmd", "scene"}})["unscaledTime"].get<double>(), paused + 3.0 / 60, 1e-6)
        << "two clicks between two frames are two steps";
    s.Click("time:pause");
    EXPECT_FALSE(s.dev().services().paused);

    // Something in the console: a repeated warning and an error.
    for (int i = 0; i < 3; ++i)
        eng::Log::Warning("The developer's window test warns");
    eng::Log::Error("The developer's window test fails loudly");

    const fs::path dir = ScreensDir(tmp);
    fs::create_directories(dir);
    s.dev().inspector().Select(nullptr);
    for (auto [tab, file] : {std::pair{app::DevWindow::Tab::Inspector, "devwindow-inspector.png"},
                             std::pair{app::DevWindow::Tab::Console, "devwindow-console.png"},
                             std::pair{app::DevWindow::Tab::Services, "devwindow-services.png"},
                             std::pair{app::DevWindow::Tab::Stats, "devwindow-stats.png"}}) {
        SCOPED_TRACE(file);
        s.dev().Show(tab);
        if (tab == app::DevWindow::Tab::Inspector) {
            // A solid of the stage, outlined there, with its fields open.
            eng::ShapeRenderer* shape = nullptr;
            for (auto* each : s.world().FindComponents<eng::ShapeRenderer>())
                if (!shape && each->shape == eng::ShapeKind::Box) shape = each;
            ASSERT_TRUE(shape);
            s.dev().inspector().filter = shape->sceneObject().name;
            s.dev().inspector().Select(&shape->sceneObject());
            s.Frames(2);
            s.Click("component:ShapeRenderer");
        }
        s.Frames(60); // the stats plot fills with a second of frames
        const auto shot = s.Screenshot(dir / file);
        ASSERT_TRUE(shot && closed);
        EXPECT_GT(DifferentPixels(*closed, *shot), 540 * 960 / 10) << "the panel covers part of the game";
    }
}

TEST(WindowDevTools, EveryPanelFitsAWindowOf432Pixels) {
    JJ_SKIP_WITHOUT_DISPLAY();
    DevWindowSession s(432);
    ASSERT_EQ(s.error, "");
    s.Frames(5);
    s.PressF1();
    s.Click("tab:services");
    for (const char* header : {"services:consent", "services:remote"}) {
        s.ScrollTo(header);
        s.Click(header);
    }
    const testsupport::TempDir tmp{"devwindow-narrow"};
    const fs::path dir = ScreensDir(tmp.path());
    fs::create_directories(dir);
    for (auto [tab, name] : {std::pair{app::DevWindow::Tab::Inspector, "inspector"},
                             std::pair{app::DevWindow::Tab::Console, "console"},
                             std::pair{app::DevWindow::Tab::Services, "services"},
                             std::pair{app::DevWindow::Tab::Stats, "stats"}}) {
        SCOPED_TRACE(name);
        s.dev().Show(tab);
        s.Frames(3);
        const ImGuiWindow* window = ImGui::FindWindowByName(app::DevWindow::kTitle);
        ASSERT_TRUE(window);
        // How far right the widgets reached in the latest frame, against the room the window gives
        // them: further is cut at its edge.
        EXPECT_LE(window->DC.CursorMaxPos.x, window->ContentRegionRect.Max.x + 0.5f)
            << "the " << name << " panel is wider than its window";
        EXPECT_TRUE(s.Screenshot(dir / (std::string("devwindow-narrow-") + name + ".png")));
    }
}
