// SPDX-License-Identifier: MIT
// Paths name one object each: a reference the drive answers, fed back, reaches the object it came from.
#include "platform/core/ObjectPath.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Builds one small scene and checks that PathOf and FindByPath undo each other on it. The scene
// holds the awkward cases on purpose: two objects of one name under different parents, two under
// the same parent, and a top-level object whose own name ends like a place number. The tests go
// from full paths to bare names and misses, and end with a path that changes when a sibling is
// destroyed.
struct Hierarchy {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // pointers below are filled by creating objects in this world.
    World world;
    SceneObject* manager = world.CreateObject("AdManager");
    SceneObject* page = world.CreateObject("RatePage");
    SceneObject* popUp = world.CreateObject("RatePagePopUp");
    SceneObject* pageButton = world.CreateObject("RateBtn");
    SceneObject* canvas = world.CreateObject("MenuCanvas");
    SceneObject* menuButton = world.CreateObject("RateBtn");
    SceneObject* firstStar = world.CreateObject("Star");
    SceneObject* secondStar = world.CreateObject("Star");
    SceneObject* literal = world.CreateObject("Star[2]"); // a name that looks like a place
    SceneObject* unique = world.CreateObject("Title");
    // AdManager, MenuCanvas and "Star[2]" get no parent and stay top-level. The first star is both
    // created and attached before the second, which makes their places 1 and 2.
    Hierarchy() {
        page->SetParent(manager);
        popUp->SetParent(page);
        pageButton->SetParent(popUp);
        menuButton->SetParent(canvas);
        firstStar->SetParent(popUp);
        secondStar->SetParent(popUp);
        unique->SetParent(canvas);
    }
};

TEST(ObjectPath, EveryObjectsPathReachesItAgainAndSameNamedSiblingsAreToldApartByPlace) {
    Hierarchy h;
    // No place is added here, although another object is also called RateBtn: that one has a
    // different parent, and only siblings need telling apart.
    EXPECT_EQ(PathOf(*h.pageButton), "AdManager/RatePage/RatePagePopUp/RateBtn");
    EXPECT_EQ(PathOf(*h.menuButton), "MenuCanvas/RateBtn");
    EXPECT_EQ(PathOf(*h.firstStar), "AdManager/RatePage/RatePagePopUp/Star[1]");
    EXPECT_EQ(PathOf(*h.secondStar), "AdManager/RatePage/RatePagePopUp/Star[2]");
    EXPECT_EQ(PathOf(*h.manager), "AdManager");
    for (const auto& o : h.world.objects()) {
        const ObjectLookup found = FindByPath(h.world, PathOf(*o));
        EXPECT_EQ(found.object, o.get()) << PathOf(*o);
        EXPECT_EQ(FindByPath(h.world, "/" + PathOf(*o)).object, o.get()) << "a leading / is allowed";
    }
    EXPECT_EQ(FindByPath(h.world, "Star[2]").object, h.literal) << "a top-level name is taken as it stands";
}

TEST(ObjectPath, ABareNameReachesTheOneObjectCarryingItAndIsRefusedWithThePathsWhenSeveralDo) {
    Hierarchy h;
    EXPECT_EQ(FindByPath(h.world, "Title").object, h.unique);
    // An ambiguous name gives no object at all, not the first one found, and the matches carry
    // full paths the caller can choose from.
    const ObjectLookup shared = FindByPath(h.world, "RateBtn");
    EXPECT_EQ(shared.object, nullptr);
    EXPECT_EQ(shared.matches,
              (std::vector<std::string>{"AdManager/RatePage/RatePagePopUp/RateBtn", "MenuCanvas/RateBtn"}));

    struct Miss {
        const char* text;
        size_t matches;
    } misses[] = {
        {"Nobody", 0},
        {"MenuCanvas/Nobody", 0},
        {"AdManager/RatePage/RatePagePopUp/Star", 2}, // siblings share it: the place is needed
        {"AdManager/RatePage/RatePagePopUp/Star[3]", 0},
        {"AdManager/RatePage/RatePagePopUp/Star[0]", 0},
        {"/RateBtn", 0}, // rooted: only a top-level object
        {"AdManager//RatePage", 0},
        {"", 0},
    };
    // A miss leaves the object null either way; the number of matches tells an unknown path (0)
    // from an ambiguous one (2 or more).
    for (const Miss& m : misses) {
        const ObjectLookup found = FindByPath(h.world, m.text);
        EXPECT_EQ(found.object, nullptr) << m.text;
        EXPECT_EQ(found.matches.size(), m.matches) << m.text;
    }
}

TEST(ObjectPath, AnObjectBeingDestroyedIsNoLongerCountedAmongItsSiblings) {
    Hierarchy h;
    h.world.Destroy(h.firstStar);
    h.world.Frame();
    // The same object was "Star[2]" while its sibling lived. A path therefore holds only as long
    // as the same-named siblings stay as they were when it was taken.
    EXPECT_EQ(PathOf(*h.secondStar), "AdManager/RatePage/RatePagePopUp/Star");
    EXPECT_EQ(FindByPath(h.world, "AdManager/RatePage/RatePagePopUp/Star").object, h.secondStar);
}

} // namespace
