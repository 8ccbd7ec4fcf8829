// SPDX-License-Identifier: MIT
// The backends: SDL events as game input, where window input goes while adverts are up, the choice
// between window and headless, and the SDL sound device pulling the mixer.
#include "platform/backend/Backend.h"

#include "platform/audio/AudioService.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/detail/InputRouter.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/render/AdScreen.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/window/SdlAudioBackend.h"
#include "platform/window/SdlBackend.h"
#include "platform/window/detail/SdlEvents.h"
#include "support/ResultAssert.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

using namespace eng;
using detail::MappedEvent;
using detail::SdlEventMap;
using detail::WindowAction;

namespace {

// The event is zeroed first, so fields a test does not set have a known value.
SDL_Event KeyPress(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL_Event is a union, so motion and button events must be filled through their own member. A
// which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks events SDL derives from a
// touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window with y down, unlike the mouse, whose
// positions are pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Restores an environment variable when the test ends.
class EnvVar {
public:
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. The name is kept as a bare pointer, so it must outlive this object; the tests pass
    // literals.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // An empty optional means the variable was not set, which is different from set to an empty
    // string, so it is removed again instead of being set to "".
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(SdlEventMap, TheMouseAndTheFirstFingerAreThePrimaryPointerWithYUp) {
    // One map handles all steps and remembers which pointer is down, so the order of the steps
    // matters: the finger during the mouse drag is ignored only because the mouse pressed first.
    SdlEventMap map;
    struct Step {
        const char* what;
        SDL_Event event;
        std::optional<PointerAction> action; // nothing: the event is not input
        Vector2 at;
    } steps[] = {
        {"press at a quarter across, a quarter down",
         Mouse(SDL_MOUSEBUTTONDOWN, 135, 240),
         PointerAction::Down,
         {0.25f, 0.75f}},
        {"a second press of the same button", Mouse(SDL_MOUSEBUTTONDOWN, 135, 240), std::nullopt, {}},
        {"a drag", Mouse(SDL_MOUSEMOTION, 270, 960), PointerAction::Move, {0.5f, 0}},
        {"the right button", Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), std::nullopt, {}},
        {"a finger while the mouse is down", Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), std::nullopt, {}},
        {"release outside the window, clamped",
         Mouse(SDL_MOUSEBUTTONUP, 600, -20),
         PointerAction::Up,
         {1, 1}},
        {"a mouse press SDL made up from a touch",
         Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         std::nullopt,
         {}},
        {"first finger down", Finger(SDL_FINGERDOWN, 3, 0.5f, 0.2f), PointerAction::Down, {0.5f, 0.8f}},
        {"second finger down", Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f), std::nullopt, {}},
        {"second finger moves", Finger(SDL_FINGERMOTION, 4, 0.8f, 0.8f), std::nullopt, {}},
        {"first finger moves", Finger(SDL_FINGERMOTION, 3, 0.5f, 0.1f), PointerAction::Move, {0.5f, 0.9f}},
        {"the mouse moving while a finger is down", Mouse(SDL_MOUSEMOTION, 10, 10), std::nullopt, {}},
        {"second finger up", Finger(SDL_FINGERUP, 4, 0.8f, 0.8f), std::nullopt, {}},
        {"first finger up", Finger(SDL_FINGERUP, 3, 0.5f, 0.1f), PointerAction::Up, {0.5f, 0.9f}},
    };
    for (const Step& s : steps) {
        // In a 540 by 960 window, pixel (135, 240) becomes 0.25 across and 1 - 0.25 = 0.75 up. The
        // release at (600, -20) would be about (1.11, 1.02) and is clamped to (1, 1).
        const MappedEvent m = map.Map(s.event, 540, 960);
        EXPECT_EQ(m.action, WindowAction::None) << s.what;
        // An ASSERT, because the lines below read both optionals and need them to agree.
        ASSERT_EQ(m.input.has_value(), s.action.has_value()) << s.what;
        if (!m.input) continue;
        EXPECT_EQ(m.input->kind, InputEvent::Kind::Pointer) << s.what;
        EXPECT_EQ(m.input->action, *s.action) << s.what;
        EXPECT_NEAR(m.input->position.x, s.at.x, 1e-4f) << s.what;
        EXPECT_NEAR(m.input->position.y, s.at.y, 1e-4f) << s.what;
    }
    // Both the mouse and the first finger were released, and the ignored events must not have left
    // a press behind.
    EXPECT_FALSE(map.pointerDown());
}

TEST(SdlEventMap, EscBackspaceAndAndroidBackAreTheBackKeyAndTheWindowSaysWhatHappened) {
    SdlEventMap map;
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        // Press and release both have to arrive as Back, since the game receives the key's state
        // in down.
        for (bool down : {true, false}) {
            const MappedEvent m = map.Map(KeyPress(down ? SDL_KEYDOWN : SDL_KEYUP, k), 540, 960);
            ASSERT_TRUE(m.input) << SDL_GetKeyName(k);
            EXPECT_EQ(m.input->kind, InputEvent::Kind::Key);
            EXPECT_EQ(m.input->key, eng::Key::Back);
            EXPECT_EQ(m.input->down, down);
        }
        // The system repeats a held key as further key-down events; passing them on would look
        // like several presses of Back.
        EXPECT_FALSE(map.Map(KeyPress(SDL_KEYDOWN, k, true), 540, 960).input) << "a held key's repeats";
    }
    // An unmapped key gives no input at all, rather than an event with some default key.
    EXPECT_FALSE(map.Map(KeyPress(SDL_KEYDOWN, SDLK_SPACE), 540, 960).input);
    // F1 acts on the press only; if the release counted too, one stroke would toggle twice.
    struct Case {
        SDL_Event event;
        WindowAction action;
    } cases[] = {
        {KeyPress(SDL_KEYDOWN, SDLK_F1), WindowAction::ToggleTool},
        {KeyPress(SDL_KEYUP, SDLK_F1), WindowAction::None},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), WindowAction::FocusLost},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), WindowAction::FocusGained},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), WindowAction::Resized},
        {Window(SDL_WINDOWEVENT_CLOSE), WindowAction::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.Map(c.event, 540, 960).action, c.action);
    // Quitting the application is reported in the same way as closing the window, so the caller
    // has one case to handle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(map.Map(quit, 540, 960).action, WindowAction::Close);
}

class InputRouterTest : public ::testing::Test {
protected:
    World world;
    // The references are taken from world, so world has to stay declared above them: members are
    // initialised in declaration order.
    InputService& input = world.Get<InputService>();
    SimulatedAdNetwork& network = world.Get<SimulatedAdNetwork>();
    detail::InputRouter router;

    // Keeps advert events on the main thread, so the callbacks can change the tests' plain local
    // variables without locking.
    void SetUp() override { network.SetEventsOnMainThread(true); }
    // Takes pixels, as the advert layout does, and delivers normalised positions. A tap is two
    // events and runs no frame, so one that reaches the game raises the queue count by 2.
    void Tap(Vector2 pixel) {
        const Vector2 n = input.PixelsToNormalised(pixel);
        router.Deliver(world, InputEvent::Pointer(PointerAction::Down, n));
        router.Deliver(world, InputEvent::Pointer(PointerAction::Up, n));
    }
    // Runs whole fixed steps until at least the given time is covered; zero or less runs none.
    void FramesFor(double seconds) {
        for (double t = 0; t < seconds; t += Clock::kFixedStep)
            world.Frame();
    }
};

TEST_F(InputRouterTest, WithoutAdvertsEverythingReachesTheGame) {
    Tap({100, 100});
    router.Deliver(world, InputEvent::KeyEvent(eng::Key::Back, true));
    // Two events from the tap and one from the key.
    EXPECT_EQ(input.QueuedEvents(), 3u);
    // A press and its release queued together are spread over two frames, so the game gets to see
    // the pointer down. The key was queued after the release and arrives with it in the second
    // frame.
    world.Frame();
    EXPECT_TRUE(input.pointerDown());
    world.Frame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_TRUE(input.keyDown(eng::Key::Back));
}

TEST_F(InputRouterTest, AFullScreenAdvertTakesEveryTapAndClosesOnlyFromItsCloseButton) {
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load("ca-app-pub-3940256099942544/1033173712", {},
                         [&](std::shared_ptr<InterstitialAd> a, std::optional<LoadAdError>) { ad = a; });
    // Loading finishes during later frames, so the advert is there only after some have run.
    FramesFor(0.5);
    ASSERT_TRUE(ad);
    int clicks = 0, closes = 0;
    ad->OnAdClicked = [&] { ++clicks; };
    ad->OnAdFullScreenContentClosed = [&] { ++closes; };
    // A press the game saw before the advert came up is still let go in the game.
    router.Deliver(world, InputEvent::Pointer(PointerAction::Down, {0.5f, 0.5f}));
    ad->Show();
    world.Frame();
    ASSERT_TRUE(network.OnScreen());
    // The frame has consumed the press made before the advert; this gives the counts below a known
    // start.
    EXPECT_EQ(input.QueuedEvents(), 0u);
    // Goes to the game even with the advert up, because the game received the press. Were it
    // swallowed, the game would go on believing the pointer is held.
    router.Deliver(world, InputEvent::Pointer(PointerAction::Up, {0.5f, 0.5f}));
    EXPECT_EQ(input.QueuedEvents(), 1u) << "the release of the game's own press";

    // The tap targets come from the same layout the advert is drawn from, so the test does not
    // depend on fixed coordinates.
    const AdScreenState screen = CollectAdScreen(world, input.screenWidth(), input.screenHeight());
    ASSERT_TRUE(screen.fullScreen);
    const Vector2 close = screen.fullScreen->close.center(), card = screen.fullScreen->card.center();
    // An early tap on the close button does nothing: the advert stays, and as the count after the
    // next tap is 1, it was not taken as a click either.
    Tap(close);
    EXPECT_TRUE(network.OnScreen()) << "the countdown is still running";
    Tap(card);
    EXPECT_EQ(clicks, 1) << "a tap on the advert is a click";
    Tap({5, 950});
    router.Deliver(world, InputEvent::KeyEvent(eng::Key::Back, true));
    // Still only the release from before: neither the taps nor the back key were added.
    EXPECT_EQ(input.QueuedEvents(), 1u) << "nothing else reached the game";
    // Lets the countdown run out; these frames also empty the queue.
    FramesFor(5.1);
    Tap(close);
    EXPECT_FALSE(network.OnScreen());
    EXPECT_EQ(closes, 1);
    // The advert closes in the course of this tap, yet neither half of it may reach the game, or
    // the player would press whatever lies beneath the button.
    EXPECT_EQ(input.QueuedEvents(), 0u);
    Tap({5, 5});
    EXPECT_EQ(input.QueuedEvents(), 2u) << "with the advert gone, taps are the game's again";
}

TEST_F(InputRouterTest, ABannerTakesTapsOnItAndLeavesTheRestToTheGame) {
    auto banner =
        BannerView::Create("ca-app-pub-3940256099942544/6300978111", AdSize::Banner, AdPosition::Top);
    int clicks = 0;
    banner->OnAdClicked = [&] { ++clicks; };
    banner->LoadAd({});
    // The banner also loads over some frames and can take taps only once it is on screen.
    FramesFor(0.5);
    ASSERT_TRUE(banner->IsOnScreen());
    // Near the top edge and in the middle across, so it lands on the banner. The tap at y 500 is
    // well below it and goes to the game.
    Tap({270, 30});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.QueuedEvents(), 0u);
    Tap({270, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input.QueuedEvents(), 2u);
}

TEST_F(InputRouterTest, TheConsentFormTakesEveryTapAndOnlyItsButtonAnswersIt) {
    auto& consent = world.Get<ConsentPlatform>();
    consent.script.required = true;
    // Two optionals to tell three outcomes apart: the outer one is empty until the callback runs,
    // the inner one is empty when it ran without an error.
    std::optional<std::optional<FormError>> answered;
    // The consent information has to be requested, and a frame run, before the form can be asked
    // for.
    consent.RequestConsentInfoUpdate({}, [](std::optional<FormError>) {});
    world.Frame();
    consent.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { answered = e; });
    const AdScreenState screen = CollectAdScreen(world, input.screenWidth(), input.screenHeight());
    ASSERT_TRUE(screen.consentForm);
    EXPECT_EQ(screen.consentForm->title, consent.FormOnScreen()->title);
    const Rect card = screen.consentForm->card, answer = screen.consentForm->answer;
    EXPECT_TRUE(answer.x >= card.x && answer.y >= card.y && answer.x + answer.width <= card.x + card.width &&
                answer.y + answer.height <= card.y + card.height)
        << "the button lies on the card";

    // Ten pixels in from the card's corner is on the card but off the answer button; (5, 5) is off
    // the card altogether.
    Tap({card.x + 10, card.y + 10});
    Tap({5, 5});
    router.Deliver(world, InputEvent::KeyEvent(eng::Key::Back, true));
    world.Frame();
    EXPECT_TRUE(consent.FormOnScreen()) << "a tap off the button and the back key leave the form up";
    EXPECT_EQ(input.QueuedEvents(), 0u) << "and none of them reached the game";
    EXPECT_FALSE(answered);

    Tap(answer.center());
    world.Frame();
    EXPECT_FALSE(consent.FormOnScreen());
    // Has to come before the next line, which dereferences the outer optional; that line then
    // checks that there is no inner error.
    ASSERT_TRUE(answered);
    EXPECT_FALSE(*answered) << "answered without an error";
    Tap({5, 5});
    EXPECT_EQ(input.QueuedEvents(), 2u) << "with the form gone, taps are the game's again";
}

TEST(BackendChoice, AProgramWithoutTheWindowLibraryStaysHeadlessAndSaysWhichProgramHasOne) {
    EnvVar display("DISPLAY");
    // Names a display so that its absence cannot be the reason for staying headless.
    setenv("DISPLAY", ":99", 1);
    // Without an opener there is nothing that could create a window. The setting is global, so it
    // is put back right after the call, before the checks, for the tests that follow.
    SetWindowOpener(nullptr);
    std::string why;
    auto backend = CreateBackend({}, &why);
    UseSdlWindows(); // as the test program starts
    EXPECT_FALSE(backend->HasWindow());
    EXPECT_NE(why.find("joltjar-window"), std::string::npos) << why;
}

TEST(BackendChoice, NoDisplayOrNoWindowWantedMeansHeadless) {
    // Either variable can point to a display, so both are saved and both cleared.
    EnvVar display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(DisplayConfigured());
    std::string why;
    auto backend = CreateBackend({}, &why);
    EXPECT_FALSE(backend->HasWindow());
    EXPECT_EQ(backend->Name(), "headless");
    EXPECT_NE(why.find("no display"), std::string::npos) << why;

    // With a display named again, allowWindow alone decides, and the result must still be
    // headless.
    setenv("DISPLAY", ":99", 1);
    BackendOptions options;
    options.allowWindow = false;
    options.width = 300;
    options.height = 500;
    backend = CreateBackend(options, &why);
    EXPECT_FALSE(backend->HasWindow());

    World world;
    // Attaching passes the size from the options on to the input service, so pixel positions work
    // without a window.
    backend->Attach(world);
    EXPECT_EQ(world.Get<InputService>().screenWidth(), 300);
    EXPECT_EQ(world.Get<InputService>().screenHeight(), 500);
    // True means carry on: a headless run has no window that could be closed.
    EXPECT_TRUE(backend->PumpEvents(world));
    // With no window there is no picture to save, so the call must return an error that names the
    // option to use.
    const std::string error = testsupport::ErrorOf(backend->Screenshot(world, "/tmp/never.png"));
    EXPECT_NE(error.find("--window"), std::string::npos) << "says how to get one: " << error;
}

TEST(SdlAudioBackend, TheDevicePullsTheMixerUntilTheVoiceHasPlayed) {
    EnvVar driver("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's null device: real timing, no speakers
    World world;
    AudioService& audio = world.Get<AudioService>();
    auto device = SdlAudioBackend::Open(audio.mixer());
    ASSERT_TRUE(testsupport::Succeeded(device));
    EXPECT_GT((*device)->rate(), 0);
    // The mixer has to produce samples at the rate the device plays them, or sounds would come out
    // at the wrong pitch and length.
    EXPECT_EQ(audio.mixer().outputRate(), (*device)->rate());
    // Moves ownership of the device to the audio service, so device must not be used after this.
    audio.SetBackend(std::move(device).value());
    EXPECT_EQ(audio.backend().Name(), "sdl");

    audio.PlayClip(AudioClip("tick", std::vector<float>(2205, 0.5f))); // 50 ms
    EXPECT_EQ(audio.ActiveVoices(), 1u);
    // The device's own thread mixes in real time; the game's frames do not move the voice on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.ActiveVoices() > 0 && std::chrono::steady_clock::now() < deadline) {
        // A step of zero time cannot itself advance the sound, so if the voice ends, it is the
        // device that played it.
        world.Frame(0); // drops finished voices
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(audio.ActiveVoices(), 0u);
    // The device's thread reads from the mixer, so it has to stop while the mixer still exists.
    // Without a device the service falls back to the silent backend.
    audio.SetBackend(nullptr); // closes the device before the mixer goes
    EXPECT_EQ(audio.backend().Name(), "silent");
}
