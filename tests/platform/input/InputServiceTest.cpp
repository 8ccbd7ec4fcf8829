// SPDX-License-Identifier: MIT
#include "platform/input/InputService.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// What a component saw of the pointer in one Update.
struct Seen {
    bool down, held, up;
    Vector3 viewport;
    float time;
    // Equality includes the time, compared exactly, so an expected value has to carry the very
    // time that was recorded.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Samples the static Input calls from inside OnFrame, one entry per frame, so the tests check what
// game code reads during a frame and not what the service holds between frames.
class PointerRecorder : public Component {
    JJ_COMPONENT(PointerRecorder)
public:
    std::vector<Seen> frames;
    void OnFrame() override {
        frames.push_back({Input::PointerDown(0), Input::PointerHeld(0), Input::PointerUp(0),
                          Input::PointerViewport(), Time::time()});
    }
};

class InputTest : public ::testing::Test {
protected:
    // Clears what the starting frame recorded, so frames[0] is the first frame a test steps itself
    // and indexes into the list count from there.
    InputTest() : input(world.Get<InputService>()) {
        rec = world.CreateObject("rec")->AddComponent<PointerRecorder>();
        world.Frame(); // the recorder starts
        rec->frames.clear();
    }
    // Needs at least one frame stepped since the constructor cleared the list; back() on an empty
    // vector is undefined.
    const Seen& Last() const { return rec->frames.back(); }

    // Declared first because members are initialised in this order and the input reference is
    // taken from the world.
    World world;
    InputService& input;
    PointerRecorder* rec = nullptr;
};

} // namespace

// Follows one press through five frames: down and held, held, held while moving, up, idle. The
// frame with the release already reads as not held.
TEST_F(InputTest, APressIsDownOnOneFrameHeldUntilReleaseAndUpOnTheReleaseFrameOnly) {
    input.QueuePointer(PointerAction::Down, 0.25f, 0.75f);
    EXPECT_FALSE(input.pointerHeld()) << "queued events wait for the next frame";
    world.Frame();
    // Passing Last().time back in makes the time match itself, which leaves the three flags and
    // the position as the real comparison.
    EXPECT_EQ(Last(), (Seen{true, true, false, {0.25f, 0.75f, 0}, Last().time}));
    world.Frame();
    EXPECT_EQ(Last(), (Seen{false, true, false, {0.25f, 0.75f, 0}, Last().time}));
    input.QueuePointer(PointerAction::Move, 0.3f, 0.8f);
    world.Frame();
    EXPECT_EQ(Last(), (Seen{false, true, false, {0.3f, 0.8f, 0}, Last().time}));
    input.QueuePointer(PointerAction::Up, 0.35f, 0.85f);
    world.Frame();
    EXPECT_EQ(Last(), (Seen{false, false, true, {0.35f, 0.85f, 0}, Last().time}));
    world.Frame();
    EXPECT_EQ(Last(), (Seen{false, false, false, {0.35f, 0.85f, 0}, Last().time}))
        << "the position stays where the pointer left";
}

// A frame takes in no more than one change of the button, so a quick tap is not lost. Down, up,
// down queued together spread over frames 0, 1 and 2, and frame 3 finds the queue empty with the
// second press still held.
TEST_F(InputTest, APressAndReleaseQueuedBetweenTwoFramesArriveOnConsecutiveFrames) {
    input.QueuePointer(PointerAction::Down, 0.5f, 0.5f);
    input.QueuePointer(PointerAction::Up, 0.5f, 0.5f);
    input.QueuePointer(PointerAction::Down, 0.6f, 0.6f);
    world.Frame();
    world.Frame();
    world.Frame();
    world.Frame();
    ASSERT_EQ(rec->frames.size(), 4u);
    EXPECT_TRUE(rec->frames[0].down && rec->frames[0].held && !rec->frames[0].up);
    EXPECT_TRUE(!rec->frames[1].down && !rec->frames[1].held && rec->frames[1].up);
    EXPECT_TRUE(rec->frames[2].down && rec->frames[2].held);
    EXPECT_EQ(rec->frames[2].viewport, (Vector3{0.6f, 0.6f, 0}));
    EXPECT_TRUE(!rec->frames[3].down && rec->frames[3].held);
    // Counts presses, not queued events: three events, of which two are downs.
    EXPECT_EQ(input.pressCount(), 2u);
}

TEST_F(InputTest, DuplicateEdgesAreNotNewPressesAndOnlyButtonZeroExists) {
    input.QueuePointer(PointerAction::Down, 0.1f, 0.1f);
    world.Frame();
    input.QueuePointer(PointerAction::Down, 0.2f, 0.2f); // a lost release: still the same press
    world.Frame();
    EXPECT_FALSE(Last().down);
    EXPECT_TRUE(Last().held);
    EXPECT_EQ(input.pressCount(), 1u);
    // Button 0 is held at this point, so a false here shows that the index is looked at.
    EXPECT_FALSE(Input::PointerHeld(1));
    input.QueuePointer(PointerAction::Up, 0.2f, 0.2f);
    // The second release meets a button that is already up. Frames 0 and 1 were the two downs, so
    // frame 2 shows the up and frame 3 must show none.
    input.QueuePointer(PointerAction::Up, 0.2f, 0.2f);
    world.Frame();
    world.Frame();
    EXPECT_TRUE(rec->frames[2].up);
    EXPECT_FALSE(rec->frames[3].up);
}

// Converting flips y: pixel row 480 of 1920 is a quarter of the way down, which is 0.75 counted
// from the bottom. Column 270 of 1080 is simply 0.25.
TEST_F(InputTest, PixelsHaveYDownWhileMousePositionAndViewportHaveYUp) {
    input.SetScreenSize(1080, 1920);
    input.SetScreenSize(0, 0); // a minimised window changes nothing
    EXPECT_EQ(input.screenWidth(), 1080);
    struct Case {
        Vector2 pixelsYDown, normalised;
    };
    // The values are corners and quarters, which floats hold exactly, so both directions can be
    // compared without a tolerance.
    for (Case c : {Case{{0, 0}, {0, 1}}, Case{{1080, 1920}, {1, 0}}, Case{{270, 480}, {0.25f, 0.75f}}}) {
        EXPECT_EQ(input.PixelsToNormalised(c.pixelsYDown), c.normalised);
        EXPECT_EQ(input.NormalisedToPixels(c.normalised), c.pixelsYDown);
    }
    input.QueuePointerPixels(PointerAction::Down, 270, 480);
    world.Frame();
    EXPECT_EQ(Input::PointerViewport(), (Vector3{0.25f, 0.75f, 0}));
    EXPECT_EQ(input.pointerPixels(), (Vector2{270, 480}));
}

// The frames run: 0 is down at the start point, 1 to 6 are held and moving, 7 is up, 8 is idle.
// The loop steps the first eight and the extra call adds the ninth.
TEST_F(InputTest, AScriptedSwipeIsHeldForItsSecondsAndItsLastHeldFrameIsAtTheEnd) {
    const Vector2 from{0.5f, 0.2f}, to{0.6f, 0.5f};
    input.ScriptSwipe(from, to, 0.1f); // 6 frames of 1/60 s
    while (input.ScriptRunning())
        world.Frame();
    world.Frame();
    std::vector<Seen>& f = rec->frames;
    ASSERT_EQ(f.size(), 9u);
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].viewport, (Vector3{from.x, from.y, 0}));
    for (size_t i = 1; i <= 6; ++i) {
        EXPECT_TRUE(f[i].held && !f[i].down && !f[i].up) << i;
        EXPECT_GT(f[i].viewport.y, f[i - 1].viewport.y) << "moves every frame, " << i;
    }
    // The end point is compared exactly, so the last step has to land on it and not merely come
    // close through summed steps.
    EXPECT_EQ(f[6].viewport, (Vector3{to.x, to.y, 0}));
    // Measured from the down frame to the last held frame, six steps of 1/60 s make the 0.1 s
    // asked for.
    EXPECT_NEAR(f[6].time - f[0].time, 0.1f, 1e-5f);
    EXPECT_TRUE(f[7].up && !f[7].held);
    EXPECT_FALSE(f[8].up || f[8].held);
}

// The swipe takes frames 0 to 4: down, three held frames, up. The tap starts on the next frame
// with down at 5 and up at 6, and frame 7 is idle.
TEST_F(InputTest, ScriptedGesturesPlayOneAfterAnother) {
    input.ScriptSwipe({0.5f, 0.1f}, {0.5f, 0.4f}, 0.05f); // 3 frames
    input.ScriptTap({0.9f, 0.9f});
    for (int i = 0; i < 8; ++i)
        world.Frame();
    std::vector<int> downs, ups;
    for (size_t i = 0; i < rec->frames.size(); ++i) {
        if (rec->frames[i].down) downs.push_back(static_cast<int>(i));
        if (rec->frames[i].up) ups.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(downs, (std::vector<int>{0, 5}));
    EXPECT_EQ(ups, (std::vector<int>{4, 6}));
    EXPECT_EQ(rec->frames[5].viewport, (Vector3{0.9f, 0.9f, 0}));
}

TEST_F(InputTest, TheBackKeyIsDownOnTheFrameOfEachPressNotOnItsRepeats) {
    input.QueueKey(Key::Back, true);
    world.Frame();
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
    input.QueueKey(Key::Back, true); // key repeat of the backend
    world.Frame();
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    input.QueueKey(Key::Back, false);
    world.Frame();
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    input.QueueKey(Key::Back, true); // a new press after the release
    world.Frame();
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
    // Releases the key first, so that the scripted press below counts as a new one and not as a
    // repeat.
    input.QueueKey(Key::Back, false);
    world.Frame();

    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
    world.Frame();
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::PointerDown(0)) << "keys do not touch the pointer";
}

TEST_F(InputTest, AKeyHandlerThatTakesThePressHidesItFromGameCodeAndFromOlderHandlers) {
    std::vector<std::string> asked;
    // Captured by reference, so the test can change the overlay's answer later without registering
    // it again and disturbing the order of the handlers.
    bool overlayTakes = true;
    // The returned Subscription keeps the handler registered, so it has to be held in a variable
    // for as long as the handler should be asked.
    Subscription below = input.AddKeyHandler([&](Key) {
        asked.push_back("below");
        return true;
    });
    Subscription overlay = input.AddKeyHandler([&](Key) {
        asked.push_back("overlay");
        return overlayTakes;
    });

    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_EQ(asked, (std::vector<std::string>{"overlay"}))
        << "newest first; the first to take it ends the asking";
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.keyTaken(Key::Back));
    world.Frame();
    EXPECT_EQ(asked.size(), 1u) << "asked once per press, not on the release or while held";

    // One that lets the press pass hands it on; the last one to take it hides it all the same.
    asked.clear();
    overlayTakes = false;
    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_EQ(asked, (std::vector<std::string>{"overlay", "below"}));
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    world.Frame();

    // With no handler left (a subscription dropped, or reset), game code reads the press again.
    asked.clear();
    // Drops the two handlers in the two possible ways: an explicit Reset, and the destructor of a
    // Subscription that was moved into an inner block.
    below.Reset();
    { Subscription gone = std::move(overlay); }
    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
    // The mark left by the earlier presses must not stick: a press that no handler took reads as
    // not taken.
    EXPECT_FALSE(input.keyTaken(Key::Back));
}

TEST_F(InputTest, AKeyHandlerMayDropItselfAndAddAnotherWhileItIsAsked) {
    int closes = 0, added = 0;
    Subscription second;
    Subscription once;
    // Assigned after its declaration because the lambda captures this same variable in order to
    // reset it.
    once = input.AddKeyHandler([&](Key) {
        ++closes;
        // The lines below still use the captures of this closure, so a handler dropped during its
        // own call has to stay alive until that call returns.
        once.Reset(); // an overlay closing on the press it takes
        second = input.AddKeyHandler([&](Key) {
            ++added;
            return false;
        });
        return true;
    });
    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(added, 0) << "a handler added while a press is offered hears the next one";
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    world.Frame();
    input.ScriptKeyPress(Key::Back);
    world.Frame();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(added, 1);
    // The handler added during the first press returns false, so the second press is offered to it
    // and still reaches game code.
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
}
