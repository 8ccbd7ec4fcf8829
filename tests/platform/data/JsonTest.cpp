// SPDX-License-Identifier: MIT
#include "platform/data/Json.h"

#include "platform/core/Log.h"
#include "support/ResultAssert.h"

#include <gtest/gtest.h>

namespace jsontest {

// Tests reading JSON text into structs and writing it back, with JJ_JSON_FIELDS naming the members
// of Row and Wrapper to work on. A read can go wrong in two ways. A member of the wrong type keeps
// its value and adds a note while the read as a whole succeeds; bad text, or a number that does
// not fit, fails the read and leaves the record as it was. Many tests therefore set values
// beforehand, to tell a kept member from one that was read or reset.
struct Row {
    int sno = 0;
    int adsVisibility = 0;
    std::string packageName;
    int delayInAds = 30; // a non-zero default shows whether a member was left alone
    bool flag = false;
    double ratio = 0.5;
    std::vector<int> pages;
};
JJ_JSON_FIELDS(Row, sno, adsVisibility, packageName, delayInAds, flag, ratio, pages)

struct Wrapper {
    Row basicSettings;
    std::vector<Row> rows;
    std::int64_t big = 0;
    std::vector<float> floats;
};
JJ_JSON_FIELDS(Wrapper, basicSettings, rows, big, floats)

bool operator==(const Row& a, const Row& b) {
    // A member added to Row has to be added here too, or the round trip test would not notice its
    // loss. The ratio is compared exactly, which works for the 0.5 used there because binary holds
    // it exactly.
    return a.sno == b.sno && a.adsVisibility == b.adsVisibility && a.packageName == b.packageName &&
           a.delayInAds == b.delayInAds && a.flag == b.flag && a.ratio == b.ratio && a.pages == b.pages;
}

} // namespace jsontest

namespace {

using jsontest::Row;
using jsontest::Wrapper;

TEST(JsonRecord, MembersAreMatchedByNameInAnyOrderAndUnknownOnesIgnored) {
    Wrapper w;
    // The text mixes unknown members, members out of order, a whole number for a double and one
    // member of the wrong type; only the last of these earns a note.
    auto result = eng::JsonTextToRecord(R"({"extra":{"x":[1,2]},"big":9000000000,
        "basicSettings":{"packageName":"com.vexo.jar","pages":[1,0,6],"sno":"ignored?","adsVisibility":1,
                         "flag":true,"ratio":2,"unknown":null},
        "rows":[{"sno":1},{"sno":2,"packageName":"b"}]})",
                                        w);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(w.basicSettings.packageName, "com.vexo.jar");
    EXPECT_EQ(w.basicSettings.adsVisibility, 1);
    EXPECT_EQ(w.basicSettings.pages, (std::vector<int>{1, 0, 6}));
    EXPECT_TRUE(w.basicSettings.flag);
    EXPECT_EQ(w.basicSettings.ratio, 2.0);
    // 9000000000 is beyond 32 bits, so this holds only if the member is read at its full 64-bit
    // width.
    EXPECT_EQ(w.big, 9000000000);
    ASSERT_EQ(w.rows.size(), 2u);
    EXPECT_EQ(w.rows[1].sno, 2);
    EXPECT_EQ(w.rows[1].packageName, "b");
    EXPECT_EQ(w.rows[0].delayInAds, 30) << "list items start from the type's defaults";
    ASSERT_EQ(result.notes.size(), 1u);
    // The note gives the whole path to the member, not just its own name.
    EXPECT_NE(result.notes[0].find("'basicSettings.sno'"), std::string::npos) << result.notes[0];
}

TEST(JsonRecord, MissingAndNullMembersKeepTheirValues) {
    Row row;
    row.packageName = "kept";
    // A null counts like a missing member: delayInAds stays at 30 and, unlike with a wrong type,
    // no note is made.
    auto result = eng::JsonTextToRecord(R"({"sno":4,"delayInAds":null})", row);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_EQ(row.sno, 4);
    EXPECT_EQ(row.delayInAds, 30);
    EXPECT_EQ(row.packageName, "kept");
    EXPECT_EQ(row.ratio, 0.5);
}

TEST(JsonRecord, WrongTypedMembersKeepTheirValuesAndAreNoted) {
    struct Case {
        const char* json;
        const char* notePath; // the member named in the single note
        const char* noteSays; // part of the note
    };
    const Case cases[] = {
        {R"({"delayInAds":"5"})", "'delayInAds'", "is a text, expected an integer"},
        {R"({"delayInAds":true})", "'delayInAds'", "is a boolean"},
        {R"({"packageName":12})", "'packageName'", "expected a text"},
        {R"({"flag":1})", "'flag'", "expected a boolean"},
        {R"({"ratio":"0.7"})", "'ratio'", "expected a number"},
        {R"({"pages":{"0":1}})", "'pages'", "is an object, expected an array"},
        {R"({"pages":[1,"two",3]})", "'pages[1]'", "expected an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Row row;
        row.sno = 1;
        std::string text = std::string(c.json);
        // Position 1 is just after the opening brace, so {"flag":1} becomes {"sno":8,"flag":1}.
        text.insert(1, R"("sno":8,)"); // a good member beside the bad one is still read
        auto result = eng::JsonTextToRecord(text, row);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(row.sno, 8);
        ASSERT_EQ(result.notes.size(), 1u);
        EXPECT_NE(result.notes[0].find(c.notePath), std::string::npos) << result.notes[0];
        EXPECT_NE(result.notes[0].find(c.noteSays), std::string::npos) << result.notes[0];
        Row defaults;
        EXPECT_EQ(row.delayInAds, defaults.delayInAds);
        EXPECT_EQ(row.packageName, defaults.packageName);
        EXPECT_EQ(row.flag, defaults.flag);
        EXPECT_EQ(row.ratio, defaults.ratio);
        // In an array only the bad item is passed over: it is left at 0 and the list keeps its
        // length, so [1,"two",3] gives 1, 0, 3.
        if (std::string(c.notePath) == "'pages[1]'")
            EXPECT_EQ(row.pages, (std::vector<int>{1, 0, 3}));
        else
            EXPECT_TRUE(row.pages.empty());
    }
}

TEST(JsonRecord, NumbersThatDoNotFitTheirMemberFailTheReadAndTouchNothing) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each has a good member before the misfit: a failed read leaves that one untouched too.
    const Case cases[] = {
        {R"({"basicSettings":{"sno":9},"big":1e400})", "JSON text not read"}, // beyond a double
        {R"({"basicSettings":{"sno":9,"delayInAds":4294967296}})",
         "'basicSettings.delayInAds' holds the number"},
        {R"({"basicSettings":{"sno":9,"delayInAds":-2147483649}})", "does not fit a 32-bit integer"},
        {R"({"basicSettings":{"sno":9,"delayInAds":3.5}})", "does not fit a 32-bit integer"},
        {R"({"basicSettings":{"sno":9},"big":18446744073709551615})", "does not fit a 64-bit integer"},
        {R"({"basicSettings":{"sno":9},"big":1e19})", "does not fit a 64-bit integer"},
        {R"({"basicSettings":{"sno":9},"rows":[{"sno":1},{"sno":2147483648}]})", "'rows[1].sno'"},
        {R"({"basicSettings":{"sno":9},"floats":[1,1e39]})", "does not fit a float"},
    };
    // The numbers sit at or past the edges of their types. 4294967296 is 2 to the power 32 and
    // would turn into 0 if cut to 32 bits, -2147483649 is one below the smallest 32-bit integer,
    // and 1e39 fits a double but not a float, whose maximum is about 3.4e38.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Wrapper w;
        // 5 and 7 differ from the defaults and from the numbers in the texts, so both a partial
        // read and a reset would show.
        w.basicSettings.sno = 5;
        w.big = 7;
        std::string text = c.json;
        auto result = eng::JsonTextToRecord(text, w);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(w.basicSettings.sno, 5) << "nothing read, not even the members before the misfit";
        EXPECT_EQ(w.big, 7);
        EXPECT_TRUE(w.rows.empty());
        EXPECT_TRUE(w.floats.empty());
    }
}

TEST(JsonRecord, TextBeyondTheDepthOrSizeLimitIsRefusedBeforeParsing) {
    // 200,000 nested arrays once overflowed the stack when the answer was copied.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    Row row;
    auto result = eng::JsonTextToRecord(deep, row);
    EXPECT_FALSE(result);
    // The first 64 brackets are allowed; the 65th, at offset 64 counted from 0, is the one that is
    // refused.
    EXPECT_NE(result.error.find("nested deeper than 64 levels at byte 64"), std::string::npos)
        << result.error;

    // Brackets inside texts do not count; 64 levels are fine, 65 are not.
    std::string text =
        R"({"packageName":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"["})";
    EXPECT_TRUE(eng::JsonTextToRecord(text, row)) << "brackets in a text";
    // The braces add a level of their own: 63 arrays and one object make 64, and one more array
    // makes 65.
    EXPECT_TRUE(eng::ParseJson(std::string(63, '[') + "{}" + std::string(63, ']')));
    EXPECT_FALSE(eng::ParseJson(std::string(64, '[') + "{}" + std::string(64, ']')));

    eng::JsonLimits small;
    small.maxBytes = 10;
    // This text is 13 bytes long, so it is refused for its size although it is valid JSON.
    const std::string big = testsupport::ErrorOf(eng::ParseJson(R"({"sno":12345})", small));
    EXPECT_NE(big.find("larger than the limit of 10 bytes"), std::string::npos) << big;
}

TEST(JsonRecord, WholeNumbersWrittenAsFloatsAreIntegers) {
    Row row;
    // A fraction of zero is accepted for an integer and -0.0 becomes plain 0, whereas the 3.5 in
    // the misfit test is refused.
    ASSERT_TRUE(eng::JsonTextToRecord(R"({"delayInAds":60.0,"sno":-0.0})", row));
    EXPECT_EQ(row.delayInAds, 60);
    EXPECT_EQ(row.sno, 0);
}

TEST(JsonRecord, TextThatIsNotOneJsonValueLeavesTheRecordUntouched) {
    const char* cases[] = {
        R"({"sno":1}{"sno":2})", // two rows with their brackets removed
        R"({"sno":1,)",
        "Not Found",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Row row;
        row.sno = 77;
        auto result = eng::JsonTextToRecord(text, row);
        EXPECT_FALSE(result);
        // Each failure has to give a byte position, even the one for the empty text.
        EXPECT_NE(result.error.find("at byte"), std::string::npos) << result.error;
        EXPECT_EQ(row.sno, 77);
    }
    const std::string error = testsupport::ErrorOf(eng::ParseJson(R"({"sno":1}{"sno":2})"));
    // The first object fills nine bytes, so the tenth is the brace that opens the second, where
    // the text stops being a single value.
    EXPECT_NE(error.find("at byte 10"), std::string::npos) << error;
}

TEST(JsonRecord, TopLevelValueOfAnotherKindIsNoted) {
    Row row;
    // An array in place of the record is treated as a wrong type, not as bad text, so the read
    // succeeds with one note.
    auto result = eng::JsonTextToRecord("[1,2]", row);
    ASSERT_TRUE(result);
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("top-level value is an array, expected an object"), std::string::npos);
}

TEST(JsonRecord, WritingListsMembersInDeclarationOrderAndReadsBack) {
    Row row;
    row.sno = 3;
    // The quote and the backslash have to be escaped when written and restored when read back.
    row.packageName = "a\"b\\c";
    row.flag = true;
    row.pages = {4, 5};
    EXPECT_EQ(eng::RecordToJsonText(row),
              R"({"sno":3,"adsVisibility":0,"packageName":"a\"b\\c","delayInAds":30,)"
              R"("flag":true,"ratio":0.5,"pages":[4,5]})");
    Wrapper w;
    w.basicSettings = row;
    w.rows = {row, Row{}};
    w.big = -5;
    Wrapper back;
    // Starts with a different sno, so the equality below shows that the read replaced it.
    back.basicSettings.sno = 99;
    auto result = eng::JsonTextToRecord(eng::RecordToJsonText(w, 2), back);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_EQ(back.basicSettings, row);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0], row);
    EXPECT_EQ(back.rows[1], Row{});
    EXPECT_EQ(back.big, -5);
}

TEST(JsonRecord, LoggingAReadGivesAnErrorForBadTextAndAWarningPerNote) {
    eng::Log::SetCapture(true);
    eng::Log::TakeCaptured();
    Row row;
    // Two members of the wrong type give two notes and so two warnings; the unclosed brace on the
    // next line gives one error, which makes three lines.
    eng::LogJsonRead(eng::JsonTextToRecord(R"({"sno":"x","flag":2})", row), "settings answer");
    eng::LogJsonRead(eng::JsonTextToRecord("{", row), "settings answer");
    auto lines = eng::Log::TakeCaptured();
    // Switched off before the assertions, because a failing ASSERT leaves the test at once and
    // would keep capture on for later tests.
    eng::Log::SetCapture(false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("settings answer: member 'sno'"), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[1].level, eng::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, eng::LogLevel::Error);
    EXPECT_NE(lines[2].text.find("nothing was read"), std::string::npos) << lines[2].text;
}

} // namespace
