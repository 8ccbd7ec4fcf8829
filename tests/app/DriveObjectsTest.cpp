// SPDX-License-Identifier: MIT
// Objects named through the drive: references answer as paths, a path reaches the same object again, and a
// name that several objects carry is refused with their paths instead of picking one.
#include "support/AppFixture.h"

#include <set>

using nlohmann::json;

namespace {

// Feeds JSON commands to the drive and checks how its answers name objects in the MenuSample
// scene. SetUp starts that scene and advances one second, so each test begins on a running menu.
// The tests take paths out of tree, inspect and ui answers and hand them back to inspect or click,
// which must land on the same object. The name RateBtn, carried by both the menu and the rate
// page, supplies the ambiguous case.
class DriveObjectsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Send({{"cmd", "start"}, {"scene", "MenuSample"}})["ok"].get<bool>());
        Send({{"cmd", "advance"}, {"seconds", 1}});
    }
};

TEST_F(DriveObjectsTest, EveryPathTheTreeAnswersReachesThatObjectAgain) {
    const json tree = Send({{"cmd", "tree"}});
    ASSERT_TRUE(tree["ok"].get<bool>()) << tree;
    std::set<std::string> paths;
    for (const json& o : tree["objects"]) {
        const std::string path = o["path"].get<std::string>();
        // insert reports false in second when the path was already in the set, so two objects
        // sharing one path fail here.
        EXPECT_TRUE(paths.insert(path).second) << path << " is answered twice";
        const json inspected = Send({{"cmd", "inspect"}, {"object", path}});
        ASSERT_TRUE(inspected["ok"].get<bool>()) << path << " -> " << inspected;
        EXPECT_EQ(inspected["path"], path);
        EXPECT_EQ(inspected["active"], o["active"]) << path;
        EXPECT_EQ(inspected["components"], o["components"]) << path;
    }
    // Without a lower bound an empty tree would skip the loop and pass.
    EXPECT_GT(paths.size(), 50u) << "the whole sample menu, pages included";
    EXPECT_TRUE(paths.count("RatePage/RatePagePopUp/RateBtn"));
}

TEST_F(DriveObjectsTest, AReferenceFieldIsAPathThatLeadsToTheObjectTheFieldHolds) {
    const json page = Send({{"cmd", "inspect"}, {"component", "RatePage"}});
    ASSERT_TRUE(page["ok"].get<bool>()) << page;
    const std::string rateBtn = page["fields"]["RateBtn"].get<std::string>();
    EXPECT_EQ(rateBtn, "RatePage/RatePagePopUp/RateBtn");
    const json button = Send({{"cmd", "inspect"}, {"object", rateBtn}});
    EXPECT_EQ(button["parent"], "RatePage/RatePagePopUp") << button;
    EXPECT_FALSE(button["shown"].get<bool>()) << "the rate page's button, not the menu's";
    for (const json& star : page["fields"]["FillStars"])
        EXPECT_TRUE(Send({{"cmd", "inspect"}, {"object", star}})["ok"].get<bool>()) << star;
}

TEST_F(DriveObjectsTest, ANameSeveralObjectsCarryIsRefusedWithTheirPathsAndAPathPicksOne) {
    // inspect looks at hidden objects too: the page's button is not shown yet, and still its path
    // must appear in the refusal beside the menu's.
    const json shared = Send({{"cmd", "inspect"}, {"object", "RateBtn"}});
    EXPECT_FALSE(shared["ok"].get<bool>());
    const std::string error = shared["error"].get<std::string>();
    EXPECT_NE(error.find("RatePage/RatePagePopUp/RateBtn"), std::string::npos) << error;
    EXPECT_NE(error.find("MenuSampleCanvas/RateBtn"), std::string::npos) << error;

    // Only the menu's button is on screen, so the name is plain to a player and a click takes it.
    EXPECT_TRUE(Send({{"cmd", "click"}, {"button", "RateBtn"}})["ok"].get<bool>());
    // The page's RateBtn becomes shown through these steps in order: open the page, let a second
    // of frames run, then call StarClick with 5. The ASSERT after them stops the test if the
    // button stayed hidden, since a single shown RateBtn would let the next click by name succeed.
    ASSERT_TRUE(Send({{"cmd", "call"}, {"component", "RatePage"}, {"method", "Open"}})["ok"].get<bool>());
    Send({{"cmd", "advance"}, {"seconds", 1}});
    Send({{"cmd", "call"}, {"component", "RatePage"}, {"method", "StarClick"}, {"args", {5}}});
    ASSERT_TRUE(
        Send({{"cmd", "inspect"}, {"object", "RatePage/RatePagePopUp/RateBtn"}})["shown"].get<bool>());
    // Now both are: the name is refused, the path is taken.
    const json both = Send({{"cmd", "click"}, {"button", "RateBtn"}});
    EXPECT_FALSE(both["ok"].get<bool>());
    EXPECT_NE(both.value("error", "").find("2 shown buttons"), std::string::npos) << both;
    bool listed = false;
    const json ui = Send({{"cmd", "ui"}});
    for (const json& e : ui["elements"])
        listed = listed || e["path"] == "RatePage/RatePagePopUp/RateBtn";
    EXPECT_TRUE(listed) << "the ui list names elements by path too";
    EXPECT_TRUE(Send({{"cmd", "click"}, {"button", "RatePage/RatePagePopUp/RateBtn"}})["ok"].get<bool>());
    // The parent exists but the last part names nothing, so the error speaks of no live object at
    // that path.
    const json hidden = Send({{"cmd", "click"}, {"button", "RatePage/RatePagePopUp/Nobody"}});
    EXPECT_NE(hidden.value("error", "").find("no live object at"), std::string::npos) << hidden;
}

} // namespace
