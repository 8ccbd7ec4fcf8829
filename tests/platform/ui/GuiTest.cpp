// SPDX-License-Identifier: MIT
#include "platform/ui/Gui.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Draws a close button the way a legacy screen does, in its OnImmediateGui pass, and counts its clicks
// with the frame on which each arrived.
class CloseButtonDrawer : public Component {
    JJ_COMPONENT(CloseButtonDrawer)
public:
    Rect rect{990, 10, 72, 72};
    std::string caption;
    GuiStyle style;
    bool draw = true;
    // Takes the clicks of both buttons: the close button adds the bare frame number and "Menu"
    // adds 1000 to it, so the two stay apart while fewer than 1000 frames have run.
    std::vector<uint64_t> clickFrames;
    void OnImmediateGui() override {
        if (!draw) return;
        if (ImmediateGui::Button(rect, caption, style)) clickFrames.push_back(Time::frameCount());
        if (ImmediateGui::Button(Rect{0, 0, 100, 40}, "Menu"))
            clickFrames.push_back(1000 + Time::frameCount());
    }
};

class GuiTest : public ::testing::Test {
protected:
    // The screen size is set before the first pass, so the pixel positions used by the tests fit
    // the screen. After the two frames the list of drawn buttons is filled and a press can hit
    // one.
    GuiTest() : input(world.Get<InputService>()) {
        input.SetScreenSize(1080, 1920);
        drawer = world.CreateObject("loader")->AddComponent<CloseButtonDrawer>();
        drawer->style.normal.background = "close_btn";
        world.Frame(); // starts
        world.Frame(); // first pass
    }
    // Pointer events in ImmediateGui pixels (y down).
    void Press(float x, float y) {
        // Each event gets a frame of its own, so after Release the present frame is the one that
        // took the click.
        input.QueuePointerPixels(PointerAction::Down, x, y);
        world.Frame();
    }
    void Release(float x, float y) {
        input.QueuePointerPixels(PointerAction::Up, x, y);
        world.Frame();
    }

    // Declared before input, which is a reference taken from it: members are initialised in this
    // order.
    World world;
    InputService& input;
    CloseButtonDrawer* drawer = nullptr;
};

} // namespace

TEST_F(GuiTest, AButtonReportsTheClickOnTheFrameThePressIsReleasedInsideIt) {
    Press(1000, 20);
    EXPECT_TRUE(drawer->clickFrames.empty()) << "a press alone is no click";
    ASSERT_EQ(ImmediateGui::DrawnButtons().size(), 2u);
    EXPECT_TRUE(ImmediateGui::DrawnButtons()[0].pressed);
    Release(1050, 70);
    EXPECT_EQ(drawer->clickFrames, (std::vector<uint64_t>{Time::frameCount()}));
    world.Frame();
    EXPECT_EQ(drawer->clickFrames.size(), 1u);
}

TEST_F(GuiTest, APressOrAReleaseOutsideTheButtonIsNoClick) {
    Press(1000, 20);
    // The close button starts at x = 990, so 900 is beside it on the same row.
    Release(900, 20); // slid off
    Press(900, 20);
    Release(1000, 20); // slid on
    Press(50, 20);     // on "Menu" ...
    Release(1000, 20); // ... released on the close button
    EXPECT_TRUE(drawer->clickFrames.empty());
    Press(50, 20);
    Release(60, 30);
    EXPECT_EQ(drawer->clickFrames, (std::vector<uint64_t>{1000 + Time::frameCount()}));
}

TEST_F(GuiTest, ThePassRecordsItsButtonsForTheRendererAndTheDriveInterface) {
    const auto& drawn = ImmediateGui::DrawnButtons();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].rect, (Rect{990, 10, 72, 72}));
    EXPECT_EQ(drawn[0].label, "");
    EXPECT_EQ(drawn[0].background.name, "close_btn");
    EXPECT_EQ(drawn[1].label, "Menu");
    EXPECT_FALSE(drawn[1].background);
    drawer->draw = false;
    world.Frame();
    EXPECT_TRUE(ImmediateGui::DrawnButtons().empty()) << "a frame that draws nothing leaves nothing to draw";
    // With nothing drawn in the latest pass there is no button to find, so the request is turned
    // down.
    EXPECT_FALSE(ImmediateGui::ClickByLabel("Menu"));
}

TEST_F(GuiTest, ClickByLabelOrIndexLandsOnceInTheNextPass) {
    EXPECT_FALSE(ImmediateGui::ClickByLabel("Exit"));
    EXPECT_TRUE(ImmediateGui::ClickByLabel("Menu"));
    // The request waits for this pass, where Button returns true for "Menu"; the frame after it
    // shows that the request is spent.
    world.Frame();
    EXPECT_EQ(drawer->clickFrames, (std::vector<uint64_t>{1000 + Time::frameCount()}));
    world.Frame();
    EXPECT_EQ(drawer->clickFrames.size(), 1u);

    // Two buttons are drawn, so index 2 is one past the last.
    EXPECT_FALSE(ImmediateGui::ClickByIndex(2));
    EXPECT_TRUE(ImmediateGui::ClickByIndex(0)); // the captionless close button
    world.Frame();
    EXPECT_EQ(drawer->clickFrames.back(), Time::frameCount());

    // A request the next pass does not take (the button was not drawn) does not linger.
    EXPECT_TRUE(ImmediateGui::ClickByLabel("Menu"));
    drawer->draw = false;
    world.Frame();
    drawer->draw = true;
    world.Frame();
    // Still the two earlier clicks, "Menu" by label and the close button by index.
    EXPECT_EQ(drawer->clickFrames.size(), 2u);
}
