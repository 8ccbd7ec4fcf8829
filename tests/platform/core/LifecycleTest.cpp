// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {
// Shared by all recorders, so one list shows the order of calls across objects as well as within
// one.
std::vector<std::string> gCalls;

// Records every callback it receives as "name:Callback".
class Recorder : public Component {
    JJ_COMPONENT(Recorder)
public:
    explicit Recorder(std::string tagName = {}) : label(std::move(tagName)) {}
    std::string label;
    void OnCreated() override { gCalls.push_back(label + ":OnCreated"); }
    void OnEnabled() override { gCalls.push_back(label + ":OnEnabled"); }
    void OnDisabled() override { gCalls.push_back(label + ":OnDisabled"); }
    void OnStarted() override { gCalls.push_back(label + ":OnStarted"); }
    void OnFrame() override { gCalls.push_back(label + ":OnFrame"); }
    void OnDestroyed() override { gCalls.push_back(label + ":OnDestroyed"); }
};

// gCalls outlives a test and is cleared before each one, while the world is a new member of each
// fixture object.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    World world;
};
} // namespace

TEST_F(LifecycleTest, EveryObjectOfALoadedSceneIsCreatedAndEnabledBeforeAnyStarts) {
    world.RegisterScene("S", 0, [](World& w) {
        w.CreateObject("a")->AddComponent<Recorder>("a");
        w.CreateObject("b")->AddComponent<Recorder>("b");
    });
    world.LoadSceneNow("S");
    // Loading has already created and enabled both components; this first frame starts them both
    // and then updates them both, so b is started before a gets its first OnFrame.
    world.Frame();
    std::vector<std::string> expected{"a:OnCreated", "a:OnEnabled", "b:OnCreated", "b:OnEnabled",
                                      "a:OnStarted", "b:OnStarted", "a:OnFrame",   "b:OnFrame"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(LifecycleTest, AnObjectCreatedDuringAFrameStartsOnTheNextOne) {
    // The flag limits it to one spawn. Without it the second frame would add another "late" and
    // its calls to the list.
    class Spawner : public Component {
        JJ_COMPONENT(Spawner)
    public:
        bool done = false;
        void OnFrame() override {
            if (done) return;
            done = true;
            world().CreateObject("late")->AddComponent<Recorder>("late");
        }
    };
    world.CreateObject("s")->AddComponent<Spawner>();
    // The new component is created and enabled at once, inside the spawner's OnFrame, but is
    // neither started nor updated in this frame.
    world.Frame(); // spawner starts and spawns
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late:OnCreated", "late:OnEnabled"}));
    world.Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late:OnCreated", "late:OnEnabled", "late:OnStarted",
                                                "late:OnFrame"}));
}

TEST_F(LifecycleTest, HiddenObjectsAndChildrenOfHiddenParentsGetNoUpdates) {
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child");
    child->SetParent(parent);
    child->AddComponent<Recorder>("child");
    // Gets the first start out of the way, so that after the clear only the effects of hiding are
    // recorded.
    world.Frame();
    gCalls.clear();
    parent->SetShown(false);
    world.Frame();
    // One OnDisabled and no OnFrame, although only the parent was hidden.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child:OnDisabled"}));
    EXPECT_FALSE(child->IsShown());
    // The child's own flag stays true; IsShown also takes the parents into account. That is why
    // showing the parent is enough to bring the child back.
    EXPECT_TRUE(child->shownFlag());
    gCalls.clear();
    parent->SetShown(true);
    world.Frame();
    // Showing it again enables it, but OnCreated and OnStarted are not repeated.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child:OnEnabled", "child:OnFrame"}));
}

TEST_F(LifecycleTest, AComponentOfAnObjectHiddenFromTheStartIsCreatedOnlyWhenShown) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("o");
    // Hidden before the component is added and before the build ends, so at no point is the
    // component on a shown object.
    o->SetShown(false);
    o->AddComponent<Recorder>("o");
    world.EndBuild();
    world.Frame();
    EXPECT_TRUE(gCalls.empty());
    o->SetShown(true);
    // The callbacks held back so far all arrive by the end of this one frame, in the usual order.
    world.Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"o:OnCreated", "o:OnEnabled", "o:OnStarted", "o:OnFrame"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrameWithItsChildren) {
    SceneObject* parent = world.CreateObject("parent");
    parent->AddComponent<Recorder>("parent");
    SceneObject* child = world.CreateObject("child");
    child->AddComponent<Recorder>("child");
    child->SetParent(parent);
    world.Frame();
    // A Ref tests false once its object is gone. The raw `child` pointer gives no such sign and
    // must not be used after the frame below.
    Ref<SceneObject> childRef = child;
    gCalls.clear();
    // Only marks the objects. The child needs no call of its own, as it goes with its parent.
    world.Destroy(parent);
    EXPECT_TRUE(childRef); // still there until the frame ends
    world.Frame();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("parent"), nullptr);
    // Marked objects get no more updates; their callbacks run once, parents first.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"parent:OnDisabled", "parent:OnDestroyed", "child:OnDisabled",
                                                "child:OnDestroyed"}));
}

TEST_F(LifecycleTest, FindsObjectsByNameAndTagButOnlyShownOnes) {
    SceneObject* a = world.CreateObject("bottle");
    a->tag = "Player";
    EXPECT_EQ(world.Find("bottle"), a);
    a->SetShown(false);
    // Find passes over hidden objects, while FindAny still returns them.
    EXPECT_EQ(world.Find("bottle"), nullptr);
    EXPECT_EQ(world.FindAny("bottle"), a);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivingObjectsAndNotifiesListeners) {
    world.RegisterScene("One", 0, [](World& w) {
        SceneObject* keeper = w.CreateObject("keeper");
        // Without this the keeper would be removed along with the scenery when the next scene
        // loads.
        w.KeepAcrossScenes(keeper);
        w.CreateObject("scenery");
    });
    world.RegisterScene("Two", 1, [](World& w) { w.CreateObject("two"); });
    std::vector<std::pair<std::string, int>> loaded;
    // The listener writes to `loaded` by reference. `loaded` is declared first, so it outlives the
    // subscription.
    Subscription sub = world.OnSceneLoaded(
        [&](const Scene& s, LoadSceneMode) { loaded.emplace_back(s.name, s.buildIndex); });
    // Takes effect at once and has already notified the listener, unlike the LoadScene below,
    // which picks "Two" by its build index and only queues it.
    world.LoadSceneNow("One");
    world.LoadScene(1);
    EXPECT_NE(world.Find("scenery"), nullptr); // the load waits for the end of the frame
    world.Frame();
    EXPECT_EQ(world.Find("scenery"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("two"), nullptr);
    EXPECT_EQ(world.activeScene().name, "Two");
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"One", 0}, {"Two", 1}}));
    // Ends the subscription, so the third load is not recorded and the count stays at 2.
    sub.Reset();
    world.LoadSceneNow("One");
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(LifecycleTest, UnknownSceneIsALoggedErrorNotACrash) {
    Log::SetCapture(true);
    Log::TakeCaptured();
    // A scene can be asked for by name or by build index. Each failure has to be logged with the
    // value that was asked for.
    world.LoadScene("Nowhere");
    world.LoadScene(42);
    // Requests are carried out when the frame ends, so the frame is run to show that neither one
    // does harm there.
    world.Frame();
    EXPECT_TRUE(Log::Contains("Nowhere", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("42", LogLevel::Error));
    Log::SetCapture(false);
}

TEST_F(LifecycleTest, TemplatesAreBuiltAtAPositionAndRotationAndGoLiveTogether) {
    // The function builds the whole object tree and returns its root, which Spawn then puts in
    // place.
    Template t{"platform", [](World& w) {
                   SceneObject* root = w.CreateObject("platform");
                   SceneObject* part = w.CreateObject("obj");
                   part->SetParent(root, false);
                   part->transform().SetLocalPosition({0, 1, 0});
                   part->AddComponent<Recorder>("part");
                   return root;
               }};
    // The part sits 1 above the root, on the axis of the 90° turn, so the rotation does not move
    // it: x stays 2 and y is 20 + 1 = 21.
    SceneObject* o = world.Spawn(t, {2, 20, 0}, Quaternion::Euler(0, 90, 0));
    // No frame has run, so the part is created and enabled but not yet started.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"part:OnCreated", "part:OnEnabled"}));
    Vector3 p = o->Child("obj")->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 21, 1e-5);
}
