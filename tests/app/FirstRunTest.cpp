// SPDX-License-Identifier: MIT
// What a newcomer meets first: the command line, the configuration file, a display that is not there.
#include "app/AppConfig.h"
#include "app/CommandLine.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

// Checks startup at three levels: parsing arguments, loading and validating settings, and running
// the real binary. The parser and settings tests work in-process and look for the expected text in
// the returned error, and the settings tests also confirm that a refused input leaves the defaults
// untouched. The Display tests start child processes, whose surroundings are shaped by environment
// variables set for one scope and by temporary directories. They judge a run by its exit status,
// its output and its error text.
eng::Result<app::CommandLine> Parse(std::vector<std::string> args) {
    return app::ParseCommandLine(args);
}

// Sets an environment variable for the scope of one test (the child processes inherit it).
class ScopedEnv {
public:
    // A null value removes the variable instead of setting it. The old value is copied before the
    // change, because the pointer from getenv may no longer be valid after setenv or unsetenv. The
    // name is kept as a bare pointer, so it must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // a changed variable does not leak into later tests.
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable did not exist, which is different from existing with an empty
    // value: the first is unset again, the second is set back to an empty text.
    std::optional<std::string> saved_;
};

// Blank lines are kept as empty strings, so callers that look at the first character have to allow
// for them.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(CommandLine, AFlagWithoutItsValueOrWithABadOneSaysWhich) {
    // The says text is searched for within the error and need not be all of it. In the second case
    // --seed follows --data-dir directly: the parser must report the missing value and not take
    // the flag as a directory name.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", "--seed", "3"}, "--data-dir needs a value (got the flag '--seed')"},
        {{"--config", "--headless"}, "--config needs a value"},
        {{"--frames", "1.5"}, "--frames needs a whole number, got '1.5'"},
        {{"--runs", "-2"}, "--runs needs a whole number"},
        {{"--seed", "x"}, "--seed needs a whole number"},
        {{"--fast"}, "unknown argument '--fast'"},
    };
    for (const Case& c : cases) {
        const std::string error = testsupport::ErrorOf(Parse(c.args));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << " -> " << error;
    }
}

TEST(CommandLine, HelpExplainsEveryFlag) {
    auto help = Parse({"--help"});
    ASSERT_TRUE(testsupport::Succeeded(help)) << "--help is not an error";
    EXPECT_TRUE(help->help);
    const std::string usage = app::UsageText();
    for (const char* flag : {"drive", "--headless", "--window", "--dev", "--data-dir", "--seed", "--config",
                             "--frames", "--runs", "--verbose", "--help"}) {
        // Each flag has a line of its own that starts with it and goes on to say what it does.
        bool explained = false;
        for (const std::string& line : LinesOf(usage)) {
            // For a blank line this is npos, which has to be ruled out before compare, as compare
            // throws when the position is past the end.
            const auto at = line.find_first_not_of(' ');
            // The extra 8 characters demand some text after the flag. With --seed indented by two
            // spaces, the line must be longer than 2 + 6 + 8 = 16 characters, so a bare mention of
            // the flag does not count as an explanation.
            if (at != std::string::npos && line.compare(at, std::string(flag).size(), flag) == 0 &&
                line.size() > at + std::string(flag).size() + 8)
                explained = true;
        }
        EXPECT_TRUE(explained) << flag << " in\n" << usage;
    }
}

TEST(InstallationSettings, AMalformedFileIsRefusedWithItsLineAndColumn) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "settings.json";
    std::ofstream(path) << "{\n  \"displayName\": \"Jar\",\n  \"version\" \"2.0\"\n}\n";
    eng::Config config(app::DefaultConfig());
    const std::string error = testsupport::ErrorOf(config.LoadFile(path));
    EXPECT_NE(error.find(path.string() + ":3:17:"), std::string::npos) << error;
    // displayName stands on a valid line ahead of the error, so a loader that applied settings
    // while reading would already have changed it.
    EXPECT_EQ(config.GetString("displayName"), "Jolt Jar Dare") << "nothing of a bad file is applied";
}

TEST(InstallationSettings, AFileThatCannotBeReadIsRefusedWithTheReason) {
    testsupport::TempDir dir;
    eng::Config config(app::DefaultConfig());
    const auto missing = dir.path() / "missing.json";
    EXPECT_EQ(testsupport::ErrorOf(config.LoadFile(missing)),
              "cannot read configuration file " + missing.string() + ": No such file or directory");
}

TEST(InstallationSettings, ValuesOutOfRangeAreRefusedWithTheSettingsName) {
    struct Case {
        json set;
        // Numbers can fail at two stages. For AdDelay, 2147483648 is one above the largest 32-bit
        // integer and is refused with the 32-bit bounds, while 86401 fits the type and is refused
        // by the setting's own range of 0 to 86400. List items are counted from 1 in the messages.
        const char* says;
    } cases[] = {
        {{{"fakeLoadingFillingTime", -1.0}}, "'fakeLoadingFillingTime' must be between 0 and 86400"},
        {{{"LcAdDelay", 1e308}}, "'LcAdDelay' must be between 0 and 86400, got 1e+308"},
        {{{"PopUpDelayTime", -0.5}}, "'PopUpDelayTime' must be between 0 and 86400"},
        {{{"AdDelay", 2147483648LL}}, "'AdDelay' must be between -2147483648 and 2147483647"},
        {{{"AdDelay", 86401}}, "'AdDelay' must be between 0 and 86400"},
        {{{"WelcomeGiftReward", -1}}, "'WelcomeGiftReward' must be between 0 and 2147483647"},
        {{{"InstagramRewardCoins", -50}}, "'InstagramRewardCoins' must be between 0 and 2147483647"},
        {{{"Game_Category", 8}}, "'Game_Category' must be between 0 and 7"},
        {{{"RatingPopInLevels", json::array()}},
         "'RatingPopInLevels' must be a non-empty list of whole numbers between 1 and 2147483647"},
        {{{"SharingPopInLevels", {0}}}, "'SharingPopInLevels' must be a non-empty list"},
        {{{"RotationAdsList", {1, 4}}},
         "'RotationAdsList' must be a non-empty list of whole numbers between 0 and 3"},
        {{{"AdInPages", {1, -1}}}, "'AdInPages' must be a non-empty list of whole numbers between 0 and"},
        {{{"basicSettings", {{"delayInAds", 1e308}}}},
         "'basicSettings' must hold a delayInAds between 0 and 86400"},
        {{{"imglink", std::string("http://a\0b/", 12)}}, "'imglink' must be an http:// or https:// address"},
        {{{"gameSettingsLink", "127.0.0.1:8787/vexo/"}}, "'gameSettingsLink' must be an http"},
        {{{"ShareUrl", "https://"}}, "'ShareUrl' must be an http"},
        {{{"urlPlayStoreAccount", "play store"}}, "'urlPlayStoreAccount' must be an http"},
        {{{"bannerAd_ID_Android", std::string("ca-app\0", 7)}},
         "'bannerAd_ID_Android' must not hold control characters"},
        {{{"packageId", "com.a\nb"}}, "'packageId' must not hold control characters"},
        {{{"fakeLoadingTargetFillValue", 1.5}}, "'fakeLoadingTargetFillValue' must be between 0 and 1"},
        {{{"bannerAd_ID_Android", ""}}, "'bannerAd_ID_Android' must not be empty"},
        {{{"appId_IOS", ""}}, "'appId_IOS' must not be empty"},
        {{{"packageId", ""}}, "'packageId' must not be empty"},
        {{{"firstLoadOption", "gdpr"}}, "'firstLoadOption' must be one of \"GDPR\", \"ATT\""},
        {{{"fakeLoadingRectBannerPosition", "middle"}}, "'fakeLoadingRectBannerPosition' must be one of"},
        {{{"remoteConfigUrl", "ftp://x"}}, "'remoteConfigUrl' must be an http"},
        {{{"placementRules", {"title"}}},
         "'placementRules' must be a list of rules: item 1 is not an object"},
        {{{"placementRules", {{{"range", {0.5}}, {"object", "title"}, {"pos", {1, 2, 3}}}}}},
         "item 1 needs \"range\": [lo, hi]"},
        {{{"placementRules",
           {{{"range", {0, 1}}, {"object", "a"}, {"pos", {1, 2, 3}}},
            {{"range", {0.6, 0.5}}, {"object", "title"}, {"pos", {1, 2, 3}}}}}},
         "item 2 has a \"range\" whose low end is above its high end"},
        {{{"placementRules", {{{"range", {0, 1}}, {"object", "title"}, {"pos", {1, "2", 3}}}}}},
         "item 1 needs \"pos\": [x, y, z]"},
        {{{"placementRules", {{{"range", {0, 1}}, {"pos", {1, 2, 3}}}}}}, "item 1 needs \"object\""},
        {{{"sitesData", {"vexogames"}}}, "'sitesData' must be a list of sites: item 1 is not an object"},
        {{{"sitesData", {{{"siteName", 3}}}}}, "item 1 holds \"siteName\" as number, not a text"},
        {{{"sitesData", {{{"sitename", "vexo"}}}}}, "item 1 has the unknown member \"sitename\""},
    };
    for (const Case& c : cases) {
        // A new configuration for each row keeps the rows independent. The checks have to be added
        // before Apply, since the defaults alone do not bring these limits with them.
        eng::Config config(app::DefaultConfig());
        app::AddConfigChecks(config);
        // The row is const, so the additional valid setting goes into a copy.
        json set = c.set;
        set["displayName"] = "Changed"; // a good value beside the bad one is not applied either
        const std::string error = testsupport::ErrorOf(config.Apply(set));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.set.dump() << " -> " << error;
        EXPECT_EQ(config.GetString("displayName"), "Jolt Jar Dare");
    }
    eng::Config config(app::DefaultConfig());
    app::AddConfigChecks(config);
    // The accepted values sit on the limits or beside a refused one: 0 and 86400 are both inside
    // the range, a fill value of 1.0 passes where 1.5 did not, and urlPlayStoreAccount may be
    // empty although "play store" is refused. settingsJsonPrefix may hold a line break, which
    // packageId may not.
    EXPECT_TRUE(testsupport::Succeeded(
        config.Apply({{"fakeLoadingFillingTime", 0.0},
                      {"AdDelay", 86400},
                      {"WelcomeGiftReward", 0},
                      {"RatingPopInLevels", {1}},
                      {"RotationAdsList", {0, 3}},
                      {"urlPlayStoreAccount", ""},
                      {"ShareUrl", "https://x.example/share?a=1"},
                      {"settingsJsonPrefix", "{\n\"basicSettings\":"},
                      {"fakeLoadingTargetFillValue", 1.0},
                      {"placementRules", {{{"range", {0.5, 0.6}}, {"object", "title"}, {"pos", {1, 2, 3}}}}},
                      {"sitesData", {{{"siteName", "vexo"}, {"website", ""}}}}})));
    EXPECT_EQ(config.Value("sitesData")[0]["siteName"], "vexo");
}

TEST(InstallationSettings, AFileWithAValueOutOfRangeIsRefusedWithItsPathTheSettingsNameAndTheRange) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "settings.json";
    std::ofstream(path) << R"({"displayName": "Jar", "FBRewardCoins": -1})";
    eng::Config config(app::DefaultConfig());
    app::AddConfigChecks(config);
    // LoadFile runs the same added checks as Apply and puts the file's path in front of the
    // message. The comparison is exact, so a change of wording in either part shows up here.
    const std::string error = testsupport::ErrorOf(config.LoadFile(path));
    EXPECT_EQ(error, path.string() + ": setting 'FBRewardCoins' must be between 0 and 2147483647, got -1");
    EXPECT_EQ(config.GetString("displayName"), "Jolt Jar Dare");
}

class DriveChecks : public testsupport::AppFixture {};

TEST_F(DriveChecks, StepRefusesAFractionalFrameCountAndHelpListsEveryCommand) {
    ASSERT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    const json fractional = Send({{"cmd", "step"}, {"frames", 2.5}});
    EXPECT_FALSE(fractional["ok"].get<bool>());
    EXPECT_NE(fractional["error"].get<std::string>().find("whole number"), std::string::npos) << fractional;
    // The refused step must not have rounded 2.5 and run some frames anyway, which the unchanged
    // time proves. The next step passes 2.0, a floating-point number with a whole value, and that
    // is accepted.
    EXPECT_EQ(Send({{"cmd", "scene"}})["time"], 0.0) << "no frame ran";
    EXPECT_TRUE(Send({{"cmd", "step"}, {"frames", 2.0}})["ok"].get<bool>());

    const json help = Send({{"cmd", "help"}});
    ASSERT_TRUE(help["ok"].get<bool>());
    std::set<std::string> listed;
    for (const json& c : help["commands"]) {
        listed.insert(c["cmd"].get<std::string>());
        EXPECT_TRUE(c.contains("example")) << c["cmd"] << " has no example answer";
        // EXPECT_TRUE lets the loop go on after a failure, and reading a missing key from a const
        // json object is undefined behaviour, so the key is tested again before use.
        if (c.contains("example")) {
            // The example is JSON stored as text inside the answer; accept checks its syntax
            // without throwing.
            EXPECT_TRUE(json::accept(c["example"].get<std::string>())) << c;
        }
    }
    for (const char* name : {"start", "step", "advance", "ui", "click", "swipe", "ads", "screenshot", "help"})
        EXPECT_TRUE(listed.count(name)) << name;
}

// A DISPLAY that names no X server (a stale one over SSH) must not give an invisible window.
TEST(Display, AnUnreachableDisplayIsSaidInOneLineAndTheRunGoesOnHeadless) {
    ScopedEnv display("DISPLAY", ":97");
    // With this variable removed, a Wayland session on the machine running the tests cannot
    // provide a display in place of the unreachable one.
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::TempDir dir;
    // Under the leak checker: SDL's failed video start leaves libdbus's process-wide buffer behind, which
    // only dbus_shutdown (never called by SDL) would free; every other leak still counts.
    const auto suppressions = dir.path() / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    // The temporary string ends with this statement, which is fine because setenv copies the value
    // into the environment.
    ScopedEnv lsan("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str());
    int status = 0;
    std::string errors;
    const std::string out = testsupport::RunProgram(
        JJ_APP_BINARY, testsupport::WithClosedServices({"--frames", "3", "--data-dir", dir.path().string()}),
        "", status, &errors);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(out.find("headless run: 3 frames"), std::string::npos) << out;
    int said = 0;
    for (const std::string& line : LinesOf(errors)) {
        if (line.starts_with("joltjar:")) {
            ++said;
            EXPECT_NE(line.find("DISPLAY=:97"), std::string::npos) << line;
        }
        EXPECT_FALSE(line.starts_with("ALSA lib")) << line;
        EXPECT_EQ(line.find("XDG_RUNTIME_DIR"), std::string::npos) << line;
    }
    // One line is required, neither none nor several: silence would hide why no window came up,
    // and the count also catches a message repeated for each attempt.
    EXPECT_EQ(said, 1) << errors;

    // --window outside drive is honoured: a window or an error, never a silent headless run.
    const std::string windowOut = testsupport::RunProgram(
        JJ_APP_BINARY,
        testsupport::WithClosedServices({"--window", "--frames", "3", "--data-dir", dir.path().string()}), "",
        status, &errors);
    // An explicit --window turns the missing display into a failure with status 2, where the plain
    // run above fell back to headless and ended with 0. The empty output confirms that no headless
    // run took place.
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("--window"), std::string::npos) << errors;
    EXPECT_TRUE(windowOut.empty()) << windowOut;
}

// The headless program loads the window's libraries and the network's only when a run uses them, so its
// start does not pay for them (the dynamic loader names every object it loads under LD_DEBUG=files).
TEST(Display, AHeadlessDriveReachesItsFirstMenuFrameWithoutLoadingSdlOrCurl) {
    testsupport::TempDir dir;
    ScopedEnv debug("LD_DEBUG", "files");
    int status = 0;
    std::string loaded;
    const std::string out = testsupport::RunProgram(
        JJ_APP_BINARY, testsupport::WithClosedServices({"drive", "--data-dir", dir.path().string()}),
        "{\"cmd\":\"start\",\"scene\":\"Menu\"}\n{\"cmd\":\"step\",\"frames\":1}\n", status, &loaded);
    // The input has no quit command, so this also shows that the drive ends normally when its
    // input runs out.
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("\"frame\":1"), std::string::npos) << out;
    EXPECT_NE(loaded.find("libsqlite3"), std::string::npos) << "the loader's account is there: " << loaded;
    // Absence proves something only if the loader's listing was really captured, which finding
    // libsqlite3 in the same text has just established.
    for (const char* library : {"libSDL2", "libcurl", "libpulse", "libX11"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " loaded at start";
}

// joltjar hands every windowed run to joltjar-window beside it; without that program it says so.
TEST(Display, AWindowedRunWithoutTheWindowProgramBesideItSaysWhatIsMissing) {
    ScopedEnv display("DISPLAY", ":97");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::TempDir dir;
    const std::filesystem::path alone = dir.path() / "joltjar";
    std::error_code linked;
    // The link places the program in a directory that has no joltjar-window. Hard links cannot
    // cross file systems, and the overload with an error code reports that without throwing, so
    // the copy below can take over.
    std::filesystem::create_hard_link(JJ_APP_BINARY, alone, linked);
    if (linked) std::filesystem::copy_file(JJ_APP_BINARY, alone);
    const std::string data = (dir.path() / "data").string();
    // Three ways to ask for a window: a plain run while DISPLAY is set, an explicit --window, and
    // drive with --window. Unlike an unreachable display, the missing program ends even the plain
    // run with status 2 and not with a headless fallback.
    const std::vector<std::vector<std::string>> windowed = {{"--frames", "3", "--data-dir", data},
                                                            {"--window", "--frames", "3", "--data-dir", data},
                                                            {"drive", "--window", "--data-dir", data}};
    int status = 0;
    std::string errors;
    for (const auto& args : windowed) {
        const std::string out = testsupport::RunProgram(alone.string(), args, "", status, &errors);
        EXPECT_EQ(status, 2) << args[0];
        EXPECT_NE(errors.find((dir.path() / "joltjar-window").string()), std::string::npos) << errors;
        EXPECT_NE(errors.find("--headless"), std::string::npos) << "says how to run without it: " << errors;
        EXPECT_TRUE(out.empty()) << out;
    }
    // The same lone program must still complete a headless run, which shows that the failures
    // above come from the missing companion and not from the link or copy itself.
    const std::string out = testsupport::RunProgram(
        alone.string(), testsupport::WithClosedServices({"--headless", "--frames", "3", "--data-dir", data}),
        "", status, &errors);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(out.find("headless run: 3 frames"), std::string::npos) << out;
}
