// SPDX-License-Identifier: MIT
// The developer's tool's input, fed as SDL events into a Dear ImGui context of its own (no window):
// every click counts, also when its press and release, or two whole clicks, fall between two frames.
#include "platform/window/detail/ToolInputQueue.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <vector>

using eng::detail::ToolInputQueue;

namespace {

SDL_Event MoveEvent(ImVec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    return e;
}
SDL_Event ButtonEvent(bool down, ImVec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}
SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A window with one button at a known place, run frame by frame as the window backend runs the tool:
// the queue's share of events first, then its pointer, then Dear ImGui's frame.
class ToolClicks : public ::testing::Test {
protected:
    ToolClicks() : previous_(ImGui::GetCurrentContext()), context_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {432, 300};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        Frame(); // lays the button out
    }
    ~ToolClicks() override {
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous_);
    }

    void Frame() {
        std::vector<Uint32> types;
        queue.Deliver([&](const SDL_Event& e) { types.push_back(e.type); });
        delivered.push_back(types);
        queue.ApplyPointer(ImGui::GetIO());
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({432, 300});
        ImGui::Begin("tool", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::SetCursorPos({100, 100});
        if (ImGui::Button("step", {120, 40})) ++clicks;
        ImGui::End();
        ImGui::Render();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    const ImVec2 on{160, 120}, off{360, 250};
    ToolInputQueue queue;
    int clicks = 0;
    std::vector<std::vector<Uint32>> delivered; // the event types each frame got

private:
    ImGuiContext* previous_;
    ImGuiContext* context_;
};

} // namespace

TEST_F(ToolClicks, EveryPressAndReleaseGetsAFrameOfItsOwnAtThePlaceItHappened) {
    struct Case {
        const char* name;
        std::vector<std::vector<SDL_Event>> frames; // what arrives before each frame
        int clicks;
    };
    const Case cases[] = {
        {"a click between two frames", {{MoveEvent(on), ButtonEvent(true, on), ButtonEvent(false, on)}}, 1},
        {"two clicks between two frames",
         {{MoveEvent(on), ButtonEvent(true, on), ButtonEvent(false, on), ButtonEvent(true, on),
           ButtonEvent(false, on)}},
         2},
        {"a press held over frames",
         {{MoveEvent(on), ButtonEvent(true, on)}, {}, {}, {ButtonEvent(false, on)}},
         1},
        {"pressed on the button, dragged off and released there, in one frame",
         {{MoveEvent(on), ButtonEvent(true, on), MoveEvent(off), ButtonEvent(false, off)}},
         0},
        {"pressed off the button and released on it, in one frame",
         {{MoveEvent(off), ButtonEvent(true, off), MoveEvent(on), ButtonEvent(false, on)}},
         0},
        {"a release with no press", {{MoveEvent(on), ButtonEvent(false, on)}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        for (const auto& frame : c.frames) {
            for (const SDL_Event& e : frame)
                queue.Push(e);
            Frame();
        }
        Frames(8); // what waits plays out
        EXPECT_EQ(queue.waiting(), 0u);
        EXPECT_EQ(clicks, c.clicks);
        queue.Push(MoveEvent(off)); // the next case starts from off the button
        Frames(2);
    }
}

TEST_F(ToolClicks, AKeyPressedAndReleasedBetweenTwoFramesIsDownForOneFrame) {
    delivered.clear();
    for (const SDL_Event& e : {KeyEvent(true, SDL_SCANCODE_RETURN), KeyEvent(true, SDL_SCANCODE_RETURN, true),
                               KeyEvent(true, SDL_SCANCODE_A), KeyEvent(false, SDL_SCANCODE_RETURN),
                               KeyEvent(false, SDL_SCANCODE_A)})
        queue.Push(e);
    Frames(3);
    const std::vector<std::vector<Uint32>> expected = {
        {SDL_KEYDOWN, SDL_KEYDOWN, SDL_KEYDOWN}, // Return, its repeat, A: each key changes once
        {SDL_KEYUP, SDL_KEYUP},
        {},
    };
    EXPECT_EQ(delivered, expected);
}

TEST_F(ToolClicks, ClosingTheToolDropsWhatWaitsAndWhatWasHeldDown) {
    queue.Push(MoveEvent(on));
    queue.Push(ButtonEvent(true, on));
    queue.Push(ButtonEvent(false, on));
    Frame();
    EXPECT_TRUE(ImGui::GetIO().MouseDown[0]);
    queue.Clear();
    EXPECT_EQ(queue.waiting(), 0u);
    Frames(3);
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]) << "no button stays stuck down";
}
