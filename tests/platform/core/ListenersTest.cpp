// SPDX-License-Identifier: MIT
#include "platform/core/Listeners.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {
// Exercises a listener list through Invoke, which tells its listeners in the order they were
// added. The first test ends each kind of listening its own way: a plain listener stays with the
// list, a component's ends with the component, and a subscription's ends on Reset. The second
// changes the list, or destroys it, from inside a listener that is being told.
class Ear : public Component {
    JJ_COMPONENT(Ear)
};

using Heard = std::vector<std::string>;
} // namespace

TEST(Listeners, EachWayOfListeningEndsWhenItsOwnerSaysSo) {
    World world;
    auto list = std::make_unique<Listeners<const std::string&>>();
    Heard heard;
    Ear* ear = world.CreateObject("ear")->AddComponent<Ear>();
    list->AddListener([&](const std::string& m) { heard.push_back("always " + m); });
    list->AddListener(
        *ear, [&](const std::string& m) { heard.push_back("ear " + m); }, "Ear.Hear");
    Subscription sub = list->Subscribe([&](const std::string& m) { heard.push_back("sub " + m); });
    list->Invoke("1");
    EXPECT_EQ(heard, (Heard{"always 1", "ear 1", "sub 1"}));
    // The plain listener and the subscription were added without a name, so just the component's
    // is listed.
    EXPECT_EQ(list->listenerNames(), (std::vector<std::string>{"Ear.Hear"}));

    heard.clear();
    sub.Reset();
    world.Destroy(ear);
    list->Invoke("2");
    EXPECT_EQ(heard, (Heard{"always 2"})) << "a component being destroyed is skipped at once";
    // Destroy has only marked the component so far. After this frame it is gone, and the next
    // Invoke leaves the plain listener as the single entry.
    world.Frame();
    list->Invoke("3");
    EXPECT_EQ(list->listenerCount(), 1u) << "a gone component's listener is dropped";

    // The list goes first: the subscription then ends with nothing to do.
    Subscription late = list->Subscribe([](const std::string&) {});
    list.reset();
    late.Reset();
}

TEST(Listeners, WhileTellingAddedOnesWaitForTheNextTimeAndRemovedOnesAreNotTold) {
    World world;
    Listeners<> list;
    Heard heard;
    Ear* ear = world.CreateObject("ear")->AddComponent<Ear>();
    // Declared ahead of the first listener, whose lambda captures it by reference and resets it
    // before its own turn comes.
    Subscription second;
    list.AddListener([&] {
        heard.push_back("first");
        second.Reset();
        list.RemoveListener(*ear, "Ear.Later");
        list.AddListener([&] { heard.push_back("added"); });
    });
    second = list.Subscribe([&] { heard.push_back("second"); });
    list.AddListener(
        *ear, [&] { heard.push_back("later"); }, "Ear.Later");
    list.Invoke();
    EXPECT_EQ(heard, (Heard{"first"}));
    heard.clear();
    // The first listener runs again and adds another "added" listener, but that one waits too, so
    // "added" is heard once here and not twice.
    list.Invoke();
    EXPECT_EQ(heard, (Heard{"first", "added"}));

    // A listener that drops the list it is on (a click that destroys its button) ends the telling safely.
    auto owned = std::make_unique<Listeners<>>();
    int after = 0;
    owned->AddListener([&] { owned.reset(); });
    owned->AddListener([&] { ++after; });
    owned->Invoke();
    EXPECT_EQ(after, 1) << "the telling goes on over the snapshot it took";
}
