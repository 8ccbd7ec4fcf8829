// SPDX-License-Identifier: MIT
// The per-callback lists and the kept shown state: the frame calls exactly the components it called when
// it walked every object, in the same order, whatever is added, hidden, re-parented or destroyed.
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace framelists {

std::vector<std::string> gFrames;

class Ticker : public Component {
    JJ_COMPONENT(Ticker)
public:
    explicit Ticker(std::string l) : label(std::move(l)) {}
    std::string label;
    void OnFrame() override { gFrames.push_back(label); }
};

class Quiet : public Component {
    JJ_COMPONENT(Quiet)
};

// Overrides OnFrame without describing itself: it must still be called.
class LoudQuiet : public Quiet {
public:
    void OnFrame() override { gFrames.push_back("loud"); }
};

std::vector<std::string> OneFrame(World& w) {
    gFrames.clear();
    w.Frame();
    return gFrames;
}

TEST(FrameLists, ComponentsRunInObjectCreationOrderThenTheirOwnOrder) {
    World w;
    SceneObject* a = w.CreateObject("a");
    SceneObject* b = w.CreateObject("b");
    b->AddComponent<Ticker>("b1");
    a->AddComponent<Ticker>("a1");
    b->AddComponent<Quiet>();
    a->AddComponent<LoudQuiet>();
    w.Frame(); // started
    EXPECT_EQ(OneFrame(w), (std::vector<std::string>{"a1", "loud", "b1"}));
    a->AddComponent<Ticker>("a2"); // attached late to the older object: still before b's
    w.Frame();
    EXPECT_EQ(OneFrame(w), (std::vector<std::string>{"a1", "loud", "a2", "b1"}));
}

TEST(FrameLists, HidingReparentingAndDestroyingChangeWhoIsCalled) {
    World w;
    SceneObject* parent = w.CreateObject("parent");
    SceneObject* child = w.CreateObject("child");
    child->AddComponent<Ticker>("child");
    auto* lone = w.CreateObject("lone")->AddComponent<Ticker>("lone");
    w.Frame();
    parent->SetShown(false);
    child->SetParent(parent);
    EXPECT_FALSE(child->IsShown()) << "a child under a hidden parent is hidden at once";
    EXPECT_EQ(OneFrame(w), (std::vector<std::string>{"lone"}));
    child->SetParent(nullptr);
    EXPECT_TRUE(child->IsShown());
    w.Destroy(&lone->sceneObject());
    EXPECT_EQ(OneFrame(w), (std::vector<std::string>{"child"})) << "an object being destroyed is not called";
    EXPECT_EQ(w.Find("lone"), nullptr);
    EXPECT_EQ(OneFrame(w), (std::vector<std::string>{"child"}));
}

TEST(FrameLists, DestroyingManyObjectsAtOnceLeavesTheRestWhole) {
    World w;
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 3000; ++i) {
        SceneObject* o = w.CreateObject("o" + std::to_string(i));
        o->AddComponent<Ticker>(std::to_string(i));
        if (i % 3 == 0)
            roots.push_back(o);
        else
            o->SetParent(roots.back());
    }
    w.Frame();
    for (size_t i = 0; i < roots.size(); i += 2)
        w.Destroy(roots[i]); // every other family: 1500 objects
    w.Frame();
    size_t left = 0;
    for (const auto& o : w.objects()) {
        ++left;
        EXPECT_EQ(std::stoi(o->name.substr(1)) / 3 % 2, 1) << o->name;
    }
    EXPECT_EQ(left, 1500u);
    EXPECT_EQ(OneFrame(w).size(), 1500u);
    EXPECT_EQ(w.Find("o4")->parent()->name, "o3");
}

} // namespace framelists
