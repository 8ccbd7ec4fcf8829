// SPDX-License-Identifier: MIT
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"

#include <sstream>

using nlohmann::json;

namespace {
// Checks a JSON command session from two sides. The fixture-based tests send commands to a drive
// inside the test process and compare its answers, in places also the engine's own state, while
// the last test runs the built binary as a child process and reads its output. Order matters:
// prefs and config prepared before start must be visible after it, step is refused until start has
// run, and a config change is refused once it has.
class DriveTest : public testsupport::AppFixture {};

// json::parse throws on a line that is not JSON, a blank one included, so stray output from the
// program fails the test. A final newline adds no extra element, as getline then finds nothing
// left to read.
std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        v.push_back(json::parse(line));
    return v;
}
} // namespace

TEST_F(DriveTest, MalformedLinesAndUnknownCommandsGetErrorAnswersAndTheSessionGoesOn) {
    struct Case {
        const char* line;
        const char* errorPart;
    } cases[] = {
        {"not json", "malformed"},
        {"[1,2]", "\"cmd\""},
        {R"({"cmd":"fly"})", "unknown command 'fly'; the commands: "},
        {R"({"cmd":"fly"})", ", scene, "}, // the names a script can use instead
        {R"({"cmd":"start","scene":"Nope"})",
         "unknown scene 'Nope'; the scenes: Loading, Menu, Game, LevelComplete, PushController, MenuSample, "
         "LevelSelectionSample, UpgradeSample, InGameSample"},
        {R"({"cmd":"step","frames":"many"})", "needs a started app"},
        {R"({"cmd":"prefs","set":"Coins","int":1.5})", "32-bit"},
        {R"({"cmd":"config","set":{"noSuchSetting":1}})", "unknown setting"},
        {R"({"cmd":"net","reachable":"wifi"})", "\"reachable\""},
        {R"({"cmd":"clock","wall":"yesterday"})", "\"wall\""},
    };
    // The lines go to HandleLine as raw text because some of them are not valid JSON. None of them
    // starts the app, which the step case depends on, and the start after the loop shows that the
    // same session still works.
    for (const auto& c : cases) {
        json answer = json::parse(drive().HandleLine(c.line));
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.errorPart), std::string::npos)
            << c.line << " -> " << answer.dump();
    }
    EXPECT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    EXPECT_TRUE(Send({{"cmd", "step"}, {"frames", 2}})["ok"].get<bool>());
}

TEST_F(DriveTest, SettingsPreparedBeforeStartAreSeenAfterIt) {
    EXPECT_TRUE(Send({{"cmd", "prefs"}, {"set", "Coins"}, {"int", 42}})["ok"].get<bool>());
    EXPECT_TRUE(Send({{"cmd", "prefs"}, {"set", "Name"}, {"string", "jar"}})["ok"].get<bool>());
    EXPECT_TRUE(Send({{"cmd", "config"}, {"set", {{"displayName", "Test Jar"}}}})["ok"].get<bool>());
    ASSERT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    // Comparing the whole object also fails on a missing or additional member. For a key that was
    // never set, type and value are null while ok stays true.
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Coins"}}),
              (json{{"ok", true}, {"type", "int"}, {"value", 42}, {"durable", true}, {"pending", 0}}));
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Name"}})["type"], "string");
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Nothing"}}),
              (json{{"ok", true}, {"type", nullptr}, {"value", nullptr}, {"durable", true}, {"pending", 0}}));
    Send({{"cmd", "prefs"}, {"delete", "Coins"}});
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Coins"}})["type"], nullptr);
    EXPECT_EQ(Send({{"cmd", "config"}})["settings"]["displayName"], "Test Jar");
    EXPECT_FALSE(Send({{"cmd", "config"}, {"set", {{"displayName", "Late"}}}})["ok"].get<bool>());
}

TEST_F(DriveTest, SceneAndClockAnswersFollowTheFrames) {
    ASSERT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    json s = Send({{"cmd", "advance"}, {"seconds", 0.5}});
    ASSERT_TRUE(s["ok"].get<bool>());
    json scene = Send({{"cmd", "scene"}});
    EXPECT_EQ(scene["index"], 0);
    // The tolerance is one frame of 1/60 s, since time moves on in frames and need not land
    // exactly on half a second.
    EXPECT_NEAR(scene["time"].get<double>(), 0.5, 1.0 / 60);
    EXPECT_EQ(scene["timeScale"], 1.0);
    Send({{"cmd", "clock"}, {"wall", "2026-01-01T10:00:00"}});
    // The wall text carries no zone and is expected to be read as UTC: 1767261600 is 2026-01-01
    // 10:00:00 UTC in Unix seconds. The slack of five seconds covers the time that passes between
    // setting the clock and reading it.
    EXPECT_NEAR(world().clock().WallNow(), 1767261600.0, 5.0);
}

TEST_F(DriveTest, NetAnswersTheReachabilityItSetsAndWithoutAValueTheCurrentOne) {
    EXPECT_EQ(Send({{"cmd", "net"}}), (json{{"ok", true}, {"reachable", "lan"}}));
    for (const char* r : {"none", "carrier", "lan"}) {
        EXPECT_EQ(Send({{"cmd", "net"}, {"reachable", r}})["reachable"], r);
        EXPECT_EQ(Send({{"cmd", "net"}})["reachable"], r);
    }
    Send({{"cmd", "net"}, {"reachable", "none"}});
    EXPECT_EQ(eng::Application::internetReachability(), eng::NetworkReachability::NotReachable);
}

TEST_F(DriveTest, AddressesAreOpenedOnlyForWebAndStoreSchemes) {
    ASSERT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    eng::Application::OpenURL("https://example.org/a");
    eng::Application::OpenURL("market://details?id=x");
    eng::Application::OpenURL("file:///etc/passwd");
    eng::Application::OpenURL("javascript:alert(1)");
    EXPECT_EQ(Send({{"cmd", "opened"}})["opened"], (json{"https://example.org/a", "market://details?id=x"}));
    EXPECT_TRUE(Logged("Refused to open 'file:///etc/passwd'", eng::LogLevel::Error));
    // Reading the list empties it: the previous opened command already handed out both accepted
    // addresses.
    EXPECT_EQ(Send({{"cmd", "opened"}})["opened"], json::array());
}

TEST(DriveProcess, TheBinaryAnswersOneLinePerCommandIncludingBadOnes) {
    int status = 0;
    std::string out =
        testsupport::RunProgram(JJ_APP_BINARY, testsupport::WithClosedServices({"drive", "--seed", "7"}),
                                "{\"cmd\":\"start\"}\n"
                                "oops\n"
                                "{\"cmd\":\"step\",\"frames\":5}\n"
                                "{\"cmd\":\"scene\"}\n"
                                "{\"cmd\":\"quit\"}\n"
                                "{\"cmd\":\"scene\"}\n",
                                status);
    EXPECT_EQ(status, 0);
    auto lines = Lines(out);
    // Six lines go in and five answers come out: start, the malformed line, step, scene and quit.
    // ASSERT stops the test on a wrong count, because the indexing below could otherwise run past
    // the end of the vector.
    ASSERT_EQ(lines.size(), 5u) << out; // nothing after quit
    EXPECT_TRUE(lines[0]["ok"].get<bool>());
    EXPECT_FALSE(lines[1]["ok"].get<bool>());
    EXPECT_EQ(lines[2]["frame"], 5);
    EXPECT_TRUE(lines[4]["ok"].get<bool>());
}
