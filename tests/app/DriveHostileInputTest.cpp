// SPDX-License-Identifier: MIT
// The drive interface against input that once took the process down: text that is not UTF-8 in stored
// settings and log lines, numbers beyond their range, deeply nested and overlong lines, and a full disk.
#include "support/AppFixture.h"
#include "tests/platform/storage/FullDisk.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

// Sends raw text lines to the drive and checks that bad input gets an error answer, or a repaired
// text, while the session carries on. Line is the way in for the fixture's tests, and NewApp
// replaces the running app, which on the same folder acts as a restart. The storage tests put a
// simulated disk beneath the app, change its state between commands and follow a setting from
// memory to the file. In those tests the app must be closed before the disk object goes away.
class DriveHostileInputTest : public testsupport::AppFixture {
protected:
    // Parsing throws on anything that is not valid JSON, bad UTF-8 included, so every call also
    // checks that the answer itself is well formed.
    json Line(const std::string& line) { return json::parse(drive().HandleLine(line)); }
    // The drive goes before the app it works on, and the old app is gone before the new one is
    // built, so the two never have the same data folder open together. The new app's services are
    // again aimed at a closed port.
    void NewApp(const std::filesystem::path& dataDir) {
        drive_.reset();
        app_.reset();
        app::AppOptions opts;
        opts.dataDir = dataDir;
        app_ = std::make_unique<app::App>(opts);
        AimServicesAtClosedPort();
    }
};

// The UTF-8 bytes of U+FFFD, the character that stands in for bytes that cannot be decoded.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST_F(DriveHostileInputTest, OutsideTextThatIsNotUtf8IsAnsweredReplacedInsteadOfEndingTheProcess) {
    // A text stored by another program, in Latin-1.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        // The CAST stores the bytes as text without checking them. The last byte, E9, is a whole
        // letter in Latin-1 but only the start of a longer sequence in UTF-8, so it alone is
        // replaced in the answer.
        ASSERT_EQ(sqlite3_exec(
                      db,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
                      "NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('Name', 1, CAST(X'436166E9' AS TEXT))",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    json got = Line(R"({"cmd":"prefs","get":"Name"})");
    ASSERT_TRUE(got["ok"].get<bool>()) << got;
    EXPECT_EQ(got["value"], "Caf" + kReplacement);

    // A data folder whose name is not UTF-8 and cannot be used: its error line names it.
    const auto folder = dir_.path() / "save\xFF";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // app tries to use the path as its folder.
    std::ofstream(folder) << "a file where the folder should be";
    NewApp(folder);
    // Setting a value still succeeds with an unusable folder; the trouble shows in the log, which
    // is read next.
    EXPECT_TRUE(Line(R"({"cmd":"prefs","set":"Coins","int":3})")["ok"].get<bool>());
    json log = Line(R"({"cmd":"log"})");
    ASSERT_TRUE(log["ok"].get<bool>()) << log;
    bool named = false;
    for (const auto& line : log["lines"])
        named = named || line["text"].get<std::string>().find("save" + kReplacement) != std::string::npos;
    EXPECT_TRUE(named) << log.dump(1);
}

TEST_F(DriveHostileInputTest, NumbersBeyondTheirRangeAreRefusedNotWrapped) {
    // The first value is 2^64 - 1, which would become -1 if cut to 32 bits. The next two lie one
    // step outside the 32-bit limits, and 9.9e18 arrives as a floating-point number too large even
    // for 64 signed bits.
    for (const char* v : {"18446744073709551615", "2147483648", "-2147483649", "9.9e18"}) {
        json got = Line(std::string(R"({"cmd":"prefs","set":"Coins","int":)") + v + "}");
        EXPECT_FALSE(got["ok"].get<bool>()) << v;
        EXPECT_NE(got.value("error", "").find("32-bit"), std::string::npos) << got;
    }
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], nullptr) << "nothing was stored";
    // The largest 32-bit value itself must be accepted, which pins the limit exactly: 2147483647
    // is stored, 2147483648 was refused.
    EXPECT_EQ(Line(R"({"cmd":"prefs","set":"Coins","int":2147483647})")["ok"], true);
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], 2147483647);

    ASSERT_TRUE(Line(R"({"cmd":"start"})")["ok"].get<bool>());
    // Covers an integer just past 32 bits, floating-point values far past it, and a negative
    // count.
    for (const char* v : {"2147483648", "3e9", "1e300", "-1"}) {
        json got = Line(std::string(R"({"cmd":"step","frames":)") + v + "}");
        EXPECT_FALSE(got["ok"].get<bool>()) << v;
        EXPECT_NE(got.value("error", "").find("\"frames\" must be between"), std::string::npos) << got;
    }
}

TEST_F(DriveHostileInputTest, ADeeplyNestedLineIsOneErrorAnswerAndTheSessionGoesOn) {
    // 150,000 levels once overflowed the stack while the served configuration was copied.
    std::string line =
        R"({"cmd":"remote","config":{"deep":)" + std::string(150000, '[') + std::string(150000, ']') + "}}";
    json got = Line(line);
    EXPECT_FALSE(got["ok"].get<bool>());
    EXPECT_NE(got["error"].get<std::string>().find("nested deeper than 64 levels"), std::string::npos) << got;
    // The same command with a shallow configuration is accepted afterwards, so the refusal left
    // the session usable.
    json remote = Line(R"({"cmd":"remote","config":{"BannerAd":false}})");
    EXPECT_TRUE(remote["ok"].get<bool>()) << remote;
}

TEST(DriveLines, ALineLongerThanTheLimitIsSkippedWholeAndTheNextOneIsRead) {
    // Three lines: one 10 bytes over the limit, a normal one, and a last one with no newline at
    // its end.
    std::istringstream in(std::string(app::Drive::MaxLineBytes + 10, 'x') + "\n{\"cmd\":\"log\"}\nlast");
    std::string line;
    EXPECT_EQ(app::ReadDriveLine(in, line), app::LineRead::TooLong);
    // The overlong text is dropped, not handed over cut short, and the next read starts after its
    // newline. Otherwise the tail of ten or so x's would be taken for a command.
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(app::ReadDriveLine(in, line), app::LineRead::Line);
    EXPECT_EQ(line, "{\"cmd\":\"log\"}");
    // Text that ends without a newline still counts as a line; the end is reported only by the
    // read after it.
    EXPECT_EQ(app::ReadDriveLine(in, line), app::LineRead::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(app::ReadDriveLine(in, line), app::LineRead::End);
}

TEST_F(DriveHostileInputTest, SettingsThatCannotBeSavedStayPendingSayingSoAndAreSavedWhenSpaceReturns) {
    // Has to exist before NewApp, so that the store is opened through it. As a local it is
    // destroyed before the fixture's members, hence the explicit resets at the end of the test.
    jjtest::FullDisk disk;
    NewApp(dir_.path());
    json first = Line(R"({"cmd":"prefs","set":"Coins","int":1})");
    EXPECT_EQ(first["durable"], true) << first;

    disk.full = true;
    json coins = Line(R"({"cmd":"prefs","set":"Coins","int":2})");
    json name = Line(R"({"cmd":"prefs","set":"Name","string":"jar"})");
    EXPECT_EQ(coins["ok"], true) << "kept in memory, and the answer says it is not durable yet";
    EXPECT_EQ(coins["durable"], false) << coins;
    // Two different keys, Coins and Name, are now waiting to be saved. Coins was durable as 1, but
    // its new value 2 is not.
    EXPECT_EQ(name["pending"], 2) << name;
    EXPECT_NE(name.value("saveError", "").find("full"), std::string::npos) << name;
    ASSERT_TRUE(Line(R"({"cmd":"start"})")["ok"].get<bool>());
    for (int i = 0; i < 30; ++i)
        application().Frame(); // every frame end tries again
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], 2) << "reads see the change";
    int errors = 0;
    // The condition adds 1 for each matching line. With 30 failed frames behind it, a total of 1
    // shows that repeated failures are not logged again.
    for (const auto& l : eng::Log::Captured())
        errors += l.level == eng::LogLevel::Error && l.text.find("could not save") != std::string::npos;
    EXPECT_EQ(errors, 1) << "one line per failure episode, not one per frame";

    disk.full = false;
    // One frame is enough here, because a full disk is tried again at every frame end. The
    // read-only test below needs about a second.
    application().Frame();
    json after = Line(R"({"cmd":"prefs","get":"Name"})");
    EXPECT_EQ(after["durable"], true) << after;
    EXPECT_EQ(after["pending"], 0);
    EXPECT_FALSE(after.contains("saveError"));
    EXPECT_TRUE(Logged("saved to"));

    NewApp(dir_.path()); // a restart reads what was saved once space returned
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], 2);
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Name"})")["value"], "jar");
    drive_.reset();
    app_.reset(); // closes the file while the disk it was opened through still exists
}

TEST_F(DriveHostileInputTest, AStoreOnAReadOnlyDiskPlaysOnWhatItHoldsAndSavesTheChangesWhenItIsWritable) {
    jjtest::FullDisk disk;
    NewApp(dir_.path());
    Line(R"({"cmd":"prefs","set":"Coins","int":40})");
    Line(R"({"cmd":"prefs","set":"Level","int":7})");
    // Closes the store while the disk can still be written, so the next app has to open it
    // read-only and finds both values already saved.
    drive_.reset();
    app_.reset();

    disk.readOnly = true;
    NewApp(dir_.path());
    json coins = Line(R"({"cmd":"prefs","get":"Coins"})");
    EXPECT_EQ(coins["value"], 40) << "the player's progress is there: " << coins;
    EXPECT_EQ(coins["durable"], true) << "nothing has changed since it was read";
    ASSERT_TRUE(Line(R"({"cmd":"start"})")["ok"].get<bool>());
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Level"})")["value"], 7);
    json changed = Line(R"({"cmd":"prefs","set":"Coins","int":41})");
    EXPECT_EQ(changed["durable"], false) << changed;
    EXPECT_NE(changed.value("saveError", "").find("cannot be written"), std::string::npos) << changed;
    // About two seconds of frames, enough for writing to be tried again and fail, so the single
    // log line counted below is a real limit.
    Line(R"({"cmd":"step","frames":120})");
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], 41) << "reads see the change";
    int lines = 0;
    for (const auto& l : eng::Log::Captured())
        lines += l.text.find("can be read but not written") != std::string::npos;
    EXPECT_EQ(lines, 1) << "said once";

    disk.readOnly = false;
    Line(R"({"cmd":"step","frames":60})"); // it tries to write again about once a second
    json after = Line(R"({"cmd":"prefs","get":"Coins"})");
    EXPECT_EQ(after["durable"], true) << after;
    EXPECT_FALSE(after.contains("saveError"));

    NewApp(dir_.path()); // a restart reads what was saved
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Coins"})")["value"], 41);
    EXPECT_EQ(Line(R"({"cmd":"prefs","get":"Level"})")["value"], 7);
    drive_.reset();
    app_.reset();
}

} // namespace

namespace {
// A null where a field's value belongs is answered in the drive's words, as a wrong type is.
TEST_F(DriveHostileInputTest, ANullFieldIsAnsweredAsTheFieldsTypeNotAsALibraryException) {
    // The expected text is the start of the error, not just a part of it. Each begins with the
    // quoted field name, so a library's exception message, even one that mentions the field, would
    // not match.
    struct Case {
        const char* line;
        const char* error;
    } beforeStart[] = {
        {R"({"cmd":"prefs","get":null})", R"("get" must be a text)"},
        {R"({"cmd":"prefs","set":"Coins","int":null})", R"("int" must be a 32-bit integer)"},
        {R"({"cmd":"prefs","set":"Name","string":null})", R"("string" must be a text)"},
        {R"({"cmd":"ads","state":null})", R"("state" must be true or false)"},
        {R"({"cmd":"ads","user":null})", R"("user" must be a text)"},
        {R"({"cmd":"ads","format":null})", R"("format" must be)"},
        {R"({"cmd":"ads","format":"banner","fill":null})", R"("fill" must be true or false)"},
        {R"({"cmd":"consent","required":null})", R"("required" must be true or false)"},
        {R"({"cmd":"remote","fail":null})", R"("fail" must be a text)"},
        {R"({"cmd":"net","reachable":null})", R"("reachable" must be a text)"},
        {R"({"cmd":"clock","wall":null})", R"("wall" must be a text)"},
        {R"({"cmd":"java","fail":null})", R"("fail" must be a text)"},
        {R"({"cmd":"start","scene":null})", R"("scene" must be a text)"},
    };
    // These commands are answered before the app has started, including a start whose scene is
    // null; that one must be refused without starting anything, as the plain start below has to
    // succeed.
    for (const Case& c : beforeStart) {
        const json got = Line(c.line);
        EXPECT_EQ(got["ok"], false) << c.line;
        EXPECT_TRUE(got.value("error", "").starts_with(c.error)) << c.line << " -> " << got;
    }
    ASSERT_TRUE(Line(R"({"cmd":"start"})")["ok"].get<bool>());
    // The remaining commands are tried on a started app. Where other arguments are given, such as
    // the method "X" beside a null component, the answer must still be about the null field.
    const Case afterStart[] = {
        {R"({"cmd":"step","frames":null})", R"("frames" must be a number)"},
        {R"({"cmd":"advance","seconds":null})", R"("seconds" must be a number)"},
        {R"({"cmd":"inspect","component":null})", R"("component" must be a text)"},
        {R"({"cmd":"inspect","component":"AD_Wrapper","all":null})", R"("all" must be true or false)"},
        {R"({"cmd":"inspect","object":null})", R"("object" must be a text)"},
        {R"({"cmd":"call","component":null,"method":"X"})", R"("component" must be a text)"},
        {R"({"cmd":"call","component":"AD_Wrapper","method":null})", R"("method" must be a text)"},
        {R"({"cmd":"call","component":"AD_Wrapper","method":"ShowBanner","field":null})",
         R"("field" must be a text)"},
        {R"({"cmd":"focus","value":null})", R"("value" must be true or false)"},
        {R"({"cmd":"pointer","action":null,"x":0,"y":0})", R"("action" must be a text)"},
        {R"({"cmd":"pointer","action":"down","x":null,"y":0})", R"("x" must be a number)"},
        {R"({"cmd":"swipe","from":null,"to":[0,0]})",
         R"("from" must be [x, y] in screen coordinates from 0 to 1)"},
        {R"({"cmd":"key","key":null})", R"("key" must be a text)"},
        {R"({"cmd":"click","button":null})", R"("button" must be a text)"},
        {R"({"cmd":"xml","target":null,"text":""})", R"("target" must be a text)"},
    };
    for (const Case& c : afterStart) {
        const json got = Line(c.line);
        EXPECT_EQ(got["ok"], false) << c.line;
        EXPECT_TRUE(got.value("error", "").starts_with(c.error)) << c.line << " -> " << got;
    }
}
} // namespace
