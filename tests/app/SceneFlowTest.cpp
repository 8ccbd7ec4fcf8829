// SPDX-License-Identifier: MIT
#include "support/AppFixture.h"

using nlohmann::json;

namespace {
// Each step goes in as a JSON command and the scene name comes back the same way, so the tests
// never touch the world directly.
class SceneFlowTest : public testsupport::AppFixture {
protected:
    std::string Scene() { return Send({{"cmd", "scene"}})["name"].get<std::string>(); }
    // The assert returns from Ok alone: a refused command marks the test failed, yet the test's
    // later commands still run.
    void Ok(const json& cmd) {
        json answer = Send(cmd);
        ASSERT_TRUE(answer["ok"].get<bool>()) << cmd.dump() << " -> " << answer.dump();
    }
};
} // namespace

TEST_F(SceneFlowTest, LoadingMenuGameResultsAndBackThroughTheDriveInterface) {
    Ok({{"cmd", "start"}});
    EXPECT_EQ(Scene(), "Loading");
    Ok({{"cmd", "advance"}, {"seconds", 10.1}});
    EXPECT_EQ(Scene(), "Menu");
    Ok({{"cmd", "click"}, {"button", "Play"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.6}});
    EXPECT_EQ(Scene(), "Game");
    EXPECT_EQ(Send({{"cmd", "scene"}})["index"], 2);

    // ReloadScene is called directly, so no run has to be played to its end; two frames reach the
    // results, where the button clicks get 0.6 seconds.
    Ok({{"cmd", "call"}, {"component", "Player"}, {"method", "ReloadScene"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(Scene(), "LevelComplete");
    Ok({{"cmd", "click"}, {"button", "retry"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.6}});
    EXPECT_EQ(Scene(), "Game");

    Ok({{"cmd", "call"}, {"component", "Player"}, {"method", "ReloadScene"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "key"}, {"key", "back"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.6}});
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Level"}})["value"], 3); // two results screens seen
}
