// SPDX-License-Identifier: MIT
#include "platform/ui/UIService.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A screen handler taking the button's name, bound by method name as the scenes bind them.
class ScreenHandler : public Component {
    JJ_COMPONENT(ScreenHandler)
public:
    std::vector<std::string> names;
    // The test binds this method through the string "MenuActions", so a new name here needs the
    // same change in that string.
    JJ_METHOD(void, MenuActions)(std::string name1) { names.push_back(std::move(name1)); }
};

// Notes, in its Update, whether the game saw the release and how many clicks had run by then.
class Watcher : public Component {
    JJ_COMPONENT(Watcher)
public:
    // Must be set before a frame that carries a release, because OnFrame reads through it without
    // a null check.
    std::vector<std::string>* clicks = nullptr;
    size_t clicksSeenInUpdate = 0;
    bool sawRelease = false;
    void OnFrame() override {
        // Frames without a release leave both results alone, so the count kept is the one from the
        // frame of the release.
        if (!Input::PointerUp(0)) return;
        sawRelease = true;
        clicksSeenInUpdate = clicks->size();
    }
};

class UITest : public ::testing::Test {
protected:
    // Both services are taken from the world as references, so every test works on the same input
    // queue and UI that world.Frame() drives.
    UITest() : input(world.Get<InputService>()), ui(world.Get<UIService>()) {}

    // Position and size are in canvas units, relative to the parent; a null parent makes a root
    // element. Each click adds the button's name to clicks, so buttons that share a name can't be
    // told apart there.
    Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size = {100, 50}) {
        SceneObject* o = CreateUIObject(world, name, parent, pos, size);
        o->AddComponent<Image>("button_bg");
        auto* b = o->AddComponent<Button>();
        b->AddListenerWithName([this](const std::string& n) { clicks.push_back(n); });
        return b;
    }
    SceneObject* MakePanel(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size) {
        SceneObject* o = CreateUIObject(world, name, parent, pos, size);
        o->AddComponent<Panel>(Color{0, 0, 0, 0.5f});
        return o;
    }
    // A press and a release at a point in canvas units (default 540 x 960 screen).
    void Tap(Vector2 units) { TapDrag(units, units); }
    // Canvas units have their origin in the middle of the screen, while the queue takes fractions
    // of it, hence the division and the added half. The point (30, -190) becomes 30 / 540 + 0.5 =
    // 0.556 and -190 / 960 + 0.5 = 0.302. The numbers hold for the default screen only; after
    // SetScreenSize to another aspect they would point elsewhere.
    void TapDrag(Vector2 from, Vector2 to) {
        input.QueuePointer(PointerAction::Down, from.x / 540 + 0.5f, from.y / 960 + 0.5f);
        // The press gets a frame of its own, so the release is handled with the button already
        // pressed.
        world.Frame();
        input.QueuePointer(PointerAction::Up, to.x / 540 + 0.5f, to.y / 960 + 0.5f);
        world.Frame();
    }

    // Must stay declared above input and ui: members are initialised in the order of declaration,
    // and both references are read from the world.
    World world;
    InputService& input;
    UIService& ui;
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(UITest, ATapOnAShownButtonCallsItsHandlersOnceWithItsName) {
    SceneObject* screen = MakePanel("screen", nullptr, {0, 0}, {540, 960});
    MakeButton("Play", screen, {0, -200});
    // The button covers x -50 to 50 and y -225 to -175, so this point is off its centre but inside
    // it.
    Tap({30, -190});
    EXPECT_EQ(clicks, Names{"Play"});
    // A frame with no new pointer event must not repeat the click.
    world.Frame();
    EXPECT_EQ(clicks, Names{"Play"}) << "one click per press";
}

TEST_F(UITest, TheClickRunsAtTheInputStageBeforeUpdatesAndTheGameStillSeesThePointer) {
    MakeButton("Play", nullptr, {0, 0});
    auto* w = world.CreateObject("watcher")->AddComponent<Watcher>();
    w->clicks = &clicks;
    world.Frame();
    input.QueuePointer(PointerAction::Down, 0.5f, 0.5f);
    world.Frame();
    // The pressed button is remembered from the press until the release, and it is empty again
    // after the click below.
    EXPECT_NE(ui.pressedButton(), nullptr);
    input.QueuePointer(PointerAction::Up, 0.5f, 0.5f);
    world.Frame();
    EXPECT_TRUE(w->sawRelease) << "a press on UI is not taken from the game";
    // The watcher counts during its own update in the frame of the release. A 1 means the handler
    // had already run by then; a click handled after the updates would give 0.
    EXPECT_EQ(w->clicksSeenInUpdate, 1u);
    EXPECT_EQ(ui.pressedButton(), nullptr);
}

TEST_F(UITest, HiddenDisabledOrZeroScaledButtonsTakeNoClicks) {
    struct Case {
        const char* what;
        // Receives the panel and the button inside it, and changes one thing that must stop the
        // click.
        std::function<void(SceneObject& panel, SceneObject& button)> spoil;
    };
    const std::vector<Case> cases{
        {"its object is hidden", [](SceneObject&, SceneObject& b) { b.SetShown(false); }},
        {"its panel is hidden", [](SceneObject& p, SceneObject&) { p.SetShown(false); }},
        {"it is not interactable",
         [](SceneObject&, SceneObject& b) { b.FindComponent<Button>()->interactable = false; }},
        {"its Button is disabled",
         [](SceneObject&, SceneObject& b) { b.FindComponent<Button>()->SetEnabled(false); }},
        {"it is scaled to 0",
         [](SceneObject&, SceneObject& b) {
             // The z scale stays 1, so it is the lost width and height that must stop the click.
             b.transform().SetLocalScale({0, 0, 1});
         }},
        {"its panel is scaled to 0",
         [](SceneObject& p, SceneObject&) {
             p.transform().SetLocalScale({0, 0, 0});
         }},
        {"its panel is flat on y",
         [](SceneObject& p, SceneObject&) {
             // Zero on one axis is enough: the button keeps its width but has no height left.
             p.transform().SetLocalScale({1, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        // Every case gets a world of its own, so what one case spoils can't make the next one
        // pass.
        World fresh;
        InputService& in = fresh.Get<InputService>();
        UIService& service = fresh.Get<UIService>();
        std::vector<std::string> got;
        SceneObject* panel = CreateUIObject(fresh, "panel", nullptr, {0, 0}, {400, 400});
        SceneObject* bo = CreateUIObject(fresh, "ok", panel, {0, 0}, {100, 100});
        bo->AddComponent<Button>()->AddListenerWithName([&](const std::string& n) { got.push_back(n); });
        c.spoil(*panel, *bo);
        in.QueuePointer(PointerAction::Down, 0.5f, 0.5f);
        in.QueuePointer(PointerAction::Up, 0.5f, 0.5f);
        // Press and release were queued together, so two frames run, which leaves room for the
        // release to be handled after the press.
        fresh.Frame();
        fresh.Frame();
        EXPECT_TRUE(got.empty()) << c.what;
        // A click by name must refuse the same buttons as the pointer does: it returns false and,
        // as the next line checks, runs no handler.
        EXPECT_FALSE(service.ClickByName("ok")) << c.what;
        EXPECT_TRUE(got.empty()) << c.what;
    }
}

TEST_F(UITest, APanelScaledBackFromZeroTakesClicksAgain) {
    SceneObject* panel = MakePanel("store", nullptr, {0, 0}, {400, 600});
    MakeButton("storeclose", panel, {100, 200});
    panel->transform().SetLocalScale({0, 0, 1});
    Tap({100, 200});
    EXPECT_TRUE(clicks.empty());
    panel->transform().SetLocalScale({0.5f, 0.5f, 1}); // mid-tween: the button sits at (50, 100), half size
    Tap({100, 200});
    EXPECT_TRUE(clicks.empty()) << "the button moved with its scaled panel";
    // At half scale the button covers x 25 to 75 and y 87.5 to 112.5, so this point hits. At full
    // scale it would cover x 50 to 150 and y 175 to 225, so the hit proves that the test uses the
    // scaled place and size.
    Tap({70, 105});
    EXPECT_EQ(clicks, Names{"storeclose"});
}

TEST_F(UITest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    // The two buttons cover x -200 to -100 and x 100 to 200, which leaves (0, 0) on neither of
    // them.
    MakeButton("left", nullptr, {-150, 0});
    MakeButton("right", nullptr, {150, 0});
    // The three drags go from one button to the other, from a button to empty space, and from
    // empty space to a button. None may click, and none may leave a pressed button behind that a
    // later release would complete.
    TapDrag({-150, 0}, {150, 0});
    TapDrag({150, 0}, {0, 0});
    TapDrag({0, 0}, {150, 0});
    EXPECT_TRUE(clicks.empty());
    TapDrag({140, 5}, {160, -5}); // a little slip inside the button still clicks
    EXPECT_EQ(clicks, Names{"right"});
}

TEST_F(UITest, TheTopmostElementTakesThePress) {
    // Later siblings over earlier ones, children over parents.
    SceneObject* root = MakePanel("root", nullptr, {0, 0}, {540, 960});
    // Both buttons share a centre but differ in size, so (0, 0) lies on both, while (80, 80) is
    // beyond the 50 units of "over" and within the 100 of "under".
    MakeButton("under", root, {0, 0}, {200, 200});
    MakeButton("over", root, {0, 0}, {100, 100});
    Tap({0, 0});
    Tap({80, 80});
    EXPECT_EQ(clicks, (Names{"over", "under"}));

    // A shown panel on top blocks the buttons behind it, unless it lets presses through.
    clicks.clear();
    // Added last under root and as large as the screen, so it lies above both buttons and takes
    // the press, though it has no click of its own.
    SceneObject* modal = MakePanel("modal", root, {0, 0}, {540, 960});
    Tap({0, 0});
    EXPECT_TRUE(clicks.empty());
    modal->FindComponent<Panel>()->raycastTarget = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, Names{"over"});

    // A label inside a button passes the press to it.
    clicks.clear();
    // The label covers 65 to 95 on both axes, clear of "over", which ends at 50. The modal panel
    // is still on top but now lets presses through.
    SceneObject* label = CreateUIObject(world, "label", world.Find("under"), {80, 80}, {30, 30});
    label->AddComponent<Text>("Go");
    Tap({80, 80});
    EXPECT_EQ(clicks, Names{"under"});

    // A root with a higher sortingOrder draws over roots created after it.
    clicks.clear();
    Button* toast = MakeButton("toast", nullptr, {0, 0}, {50, 50});
    toast->sceneObject().FindComponent<UiRect>()->sortingOrder = 10;
    // Created after the toast and covering the whole screen, so it would take the tap if the order
    // of creation alone decided.
    MakePanel("late", nullptr, {0, 0}, {540, 960});
    Tap({0, 0});
    EXPECT_EQ(clicks, Names{"toast"});
    auto items = ui.DrawList();
    ASSERT_FALSE(items.empty());
    // The draw list runs from the bottom to the top: its last item is the one that a press meets
    // first.
    EXPECT_EQ(items.back().object->name, "toast");
    EXPECT_EQ(items.front().object->name, "root");
}

TEST_F(UITest, ClickByNamePicksTheTopmostShownInteractableButtonOfThatName) {
    MakeButton("retry", nullptr, {0, 0});
    Button* upper = MakeButton("retry", nullptr, {0, 100});
    Button* hidden = MakeButton("home", nullptr, {0, -100});
    hidden->sceneObject().SetShown(false);
    std::vector<std::string> order;
    // Both buttons add the same "retry" to clicks, so this second listener, on the upper one
    // alone, tells which of them was clicked.
    upper->onClick.AddListener([&] { order.push_back("upper"); });
    EXPECT_TRUE(ui.ClickByName("retry"));
    EXPECT_EQ(clicks, Names{"retry"});
    EXPECT_EQ(order, Names{"upper"}) << "the topmost of the two";
    upper->interactable = false;
    EXPECT_TRUE(ui.ClickByName("retry")) << "the other one is still there";
    // Still 1, so the second click went to the lower button, while the disabled upper one was
    // passed over.
    EXPECT_EQ(order.size(), 1u);
    EXPECT_FALSE(ui.ClickByName("home"));
    EXPECT_FALSE(ui.ClickByName("nothing"));
    // Two from the calls that returned true; the two refused names added nothing.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UITest, HandlersBoundByMethodNameGetTheButtonNameAndSkipADestroyedTarget) {
    auto* handler = world.CreateObject("menu")->AddComponent<ScreenHandler>();
    SceneObject* o = CreateUIObject(world, "sound", nullptr, {0, 0}, {80, 80});
    auto* b = o->AddComponent<Button>();
    b->AddListenerWithName(*handler, "MenuActions");
    EXPECT_TRUE(ui.ClickByName("sound"));
    EXPECT_EQ(handler->names, Names{"sound"});
    world.Destroy(handler);
    // After this the handler pointer must not be read, so the click is judged by its return value
    // and not by the handler's names.
    world.Frame();
    EXPECT_TRUE(ui.ClickByName("sound")) << "the button is still there; its dead target is skipped";
    b->onClick.RemoveAllListeners();
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

TEST_F(UITest, ElementRectsFollowTheParentChainAndAnchorsFollowTheScreenEdge) {
    SceneObject* panel = MakePanel("panel", nullptr, {100, 50}, {300, 300});
    panel->transform().SetLocalScale({2, 2, 1});
    SceneObject* child = MakePanel("child", panel, {10, -20}, {40, 30});
    child->transform().SetLocalScale({0.5f, 1, 1});
    // Asks for the elements anew on every call, so it follows changes of scale and screen size. A
    // name that isn't shown fails the test but lets it run on with an empty rect.
    auto rectOf = [&](const std::string& name) {
        for (auto& e : ui.ShownElements())
            if (e.name == name) return e.rect;
        ADD_FAILURE() << name << " not shown";
        return Rect{};
    };
    // The parent's scale applies to the child's offset and size, the child's own scale to its size
    // only. Centre: 100 + 2 * 10 = 120 and 50 + 2 * -20 = 10. Size: 40 * 2 * 0.5 = 40 and 30 * 2 *
    // 1 = 60.
    EXPECT_EQ(rectOf("child"), Rect::FromCentre({120, 10}, {40, 60}));

    SceneObject* hud = CreateUIObject(world, "hud", nullptr, {0, 430}, {540, 100}, Anchor::Top);
    hud->AddComponent<Panel>();
    EXPECT_EQ(rectOf("hud"), Rect::FromCentre({0, 430}, {540, 100})) << "no shift at the reference aspect";
    input.SetScreenSize(1080, 2340); // a tall phone: 540 x 1170 canvas units visible
    CanvasMetrics m = ui.metrics();
    // The scale comes from the width, 1080 / 540 = 2, and the visible height follows from it, 2340
    // / 2 = 1170.
    EXPECT_FLOAT_EQ(m.scale, 2);
    EXPECT_FLOAT_EQ(m.visibleSize.y, 1170);
    // The screen shows 1170 - 960 = 210 more units, half of them above the middle, so the top
    // anchor moves the element up by 105, from 430 to 535.
    EXPECT_EQ(rectOf("hud"), Rect::FromCentre({0, 535}, {540, 100}));
    // Pixels count down from the top left corner, unlike canvas units, whose y grows upwards.
    EXPECT_EQ(m.RectToPixels(rectOf("hud")), (Rect{0, 0, 1080, 200})) << "flush with the top edge";
    EXPECT_EQ(rectOf("child"), Rect::FromCentre({120, 10}, {40, 60})) << "centred elements stay put";
}

TEST_F(UITest, ShownElementsReportWhatIsOnScreenInDrawingOrder) {
    SceneObject* panel = MakePanel("loading", nullptr, {0, 0}, {540, 960});
    SceneObject* bar = CreateUIObject(world, "fillBar", panel, {0, -300}, {400, 40});
    auto* img = bar->AddComponent<Image>("bar");
    img->fillAmount = 0.4f;
    SceneObject* pct = CreateUIObject(world, "ProgressStatus", panel, {0, -250}, {200, 40});
    auto* text = pct->AddComponent<Text>("40%");
    text->SetAlpha(0.25f);
    Button* play = MakeButton("Play", panel, {0, 0});
    CreateUIObject(world, "caption", &play->sceneObject(), {0, 0}, {80, 30})->AddComponent<Text>("PLAY");
    MakeButton("gone", panel, {0, 200})->sceneObject().SetShown(false);

    auto shown = ui.ShownElements();
    std::vector<std::string> names;
    for (auto& e : shown)
        names.push_back(e.name);
    // A parent comes before its children and siblings keep their order of creation; the hidden
    // "gone" is left out.
    EXPECT_EQ(names, (Names{"loading", "fillBar", "ProgressStatus", "Play", "caption"}));
    EXPECT_EQ(shown[0].kind, "Panel");
    EXPECT_EQ(shown[1].kind, "Image");
    EXPECT_FLOAT_EQ(shown[1].fill, 0.4f);
    EXPECT_EQ(shown[1].sprite, "bar");
    EXPECT_EQ(shown[2].text, "40%");
    EXPECT_FLOAT_EQ(shown[2].alpha, 0.25f);
    // The object carries an Image as well as a Button, yet it is listed once, as a button.
    EXPECT_EQ(shown[3].kind, "Button");
    EXPECT_EQ(shown[3].text, "PLAY") << "a button reads as its label";
    EXPECT_TRUE(shown[3].interactable);

    img->fillAmount = 1.7f; // a progress value past the end shows a full bar
    // Only the reported value is limited to 1.
    EXPECT_FLOAT_EQ(ui.ShownElements()[1].fill, 1.0f);
    nlohmann::json j = ToJson(ui.ShownElements()[1]);
    EXPECT_EQ(j["name"], "fillBar");
    // Index 2 of the rect is the width, 400 as the bar was made.
    EXPECT_EQ(j["rect"][2], 400);
}

TEST_F(UITest, OnlyElementsThatCatchPressesAreHit) {
    SceneObject* bg = MakePanel("bg", nullptr, {0, 0}, {540, 960});
    bg->FindComponent<Panel>()->raycastTarget = false;
    Button* pause = MakeButton("pause", nullptr, {220, 430}, {80, 80});
    world.Frame();
    EXPECT_EQ(ui.HitTest({0, 0}), nullptr) << "the background does not catch presses";
    // HitTest takes canvas units and gives back the object, not its Button.
    EXPECT_EQ(ui.HitTest({220, 430}), &pause->sceneObject());
    input.QueuePointer(PointerAction::Down, (220.0f / 540) + 0.5f, (430.0f / 960) + 0.5f);
    world.Frame();
    EXPECT_EQ(ui.pressedButton(), pause);
    // The press is held by the button and still visible to the game in the same frame.
    EXPECT_TRUE(Input::PointerDown(0));
}
