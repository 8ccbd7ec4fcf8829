// SPDX-License-Identifier: MIT
#include "platform/data/Xml.h"
#include "support/ResultAssert.h"

#include <gtest/gtest.h>

namespace xmltest {

// Nested record that Settings holds both as a vector element and as a direct member, so one test
// run makes the reader and writer recurse along both paths.
struct Item {
    std::string name;
    int priority = 0;
};
// The member list is what the XML code works from. The tests expect each listed name as an element
// name and the type name, without its namespace, as the name of the enclosing element.
JJ_RECORD_FIELDS(Item, name, priority)

struct Settings {
    // The default is deliberately not zero: a read that leaves the member alone gives 90, while
    // one that clears it would give 0, and the tests below tell the two apart.
    int AdDelay = 90;
    float PopUpDelayTime = 1.0f;
    bool enabled = false;
    std::string ShareUrl;
    std::vector<int> RotationAdsList;
    std::vector<std::string> names;
    std::vector<Item> items;
    // A record inside a record; problems in it are reported by a dotted path such as
    // 'main.priority'.
    Item main;
};
JJ_RECORD_FIELDS(Settings, AdDelay, PopUpDelayTime, enabled, ShareUrl, RotationAdsList, names, items, main)

struct Other {
    // Shares its one member name with Settings, so a document of this type can be told from a
    // Settings document only by its root element.
    int AdDelay = 0;
};
JJ_RECORD_FIELDS(Other, AdDelay)

} // namespace xmltest

namespace {

using xmltest::Item;
using xmltest::Settings;

// Covers the shapes the lookup test needs: attributes on empty elements, plain text content, and
// two siblings of the same name that only their order and id tell apart.
constexpr const char* kCommon = R"(<?xml version="1.0"?>
<settings>
  <PopUpLvls RateInLvls="3_6_" ShareInLvls="4"/>
  <Coins RateCoins="50" ShareCoins="100"/>
  <Desc>text</Desc>
  <moregames><game id="1"/><game id="2"/></moregames>
</settings>)";

TEST(XmlDocument, ElementsAndAttributesAreFoundByName) {
    eng::XmlDocument doc;
    ASSERT_TRUE(doc.Parse(kCommon));
    eng::XmlNode root = doc.Root();
    EXPECT_EQ(root.Name(), "settings");
    EXPECT_EQ(root.Child("PopUpLvls").Attribute("RateInLvls"), "3_6_");
    EXPECT_EQ(root.Child("Coins").Attribute("ShareCoins"), "100");
    EXPECT_EQ(root.Child("Desc").Text(), "text");
    // An absent attribute is nullopt and not an empty string, so callers can tell a missing
    // attribute from an empty one.
    EXPECT_EQ(root.Child("Coins").Attribute("Missing"), std::nullopt);
    auto games = root.Child("moregames").Children();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].Attribute("id"), "2");

    // A failed lookup gives a null handle that keeps answering with nothing.
    eng::XmlNode missing = root.Child("AdIn");
    EXPECT_FALSE(missing);
    // Lookups can be chained without a check at each step, because a child of a null node is again
    // a null node.
    EXPECT_FALSE(missing.Child("pages"));
    EXPECT_EQ(missing.Attribute("pages"), std::nullopt);
    EXPECT_TRUE(missing.Children().empty());
    EXPECT_EQ(missing.Text(), "");
    // Nothing is asserted afterwards; the call only has to return without touching memory through
    // the null handle.
    missing.SetText("ignored");
}

TEST(XmlDocument, ParseErrorsSayWhatAndWhere) {
    struct Case {
        std::string text;
        std::size_t offset;
        const char* where;
    };
    const Case cases[] = {
        {"<a>\n  <b></a>", 11, "(line 2, column 8): Start-end tags mismatch"},           // at the "a" of </a>
        {"<a attr=\"1></a>", 9, "(line 1, column 10): Error parsing element attribute"}, // the open value
        {"<a></a>\n<b/>", 8, "(line 2, column 1): a second top-level element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        eng::XmlDocument doc;
        const std::string error = testsupport::ErrorOf(doc.Parse(c.text));
        // The number is followed by a space and the position text, so a wrong offset that merely
        // starts with the same digits would not match.
        EXPECT_NE(error.find("XML error at byte " + std::to_string(c.offset) + " " + c.where),
                  std::string::npos)
            << error;
        EXPECT_FALSE(doc.Root()) << "a failed parse leaves the document empty";
    }
    // Text without a root element is an error too, even when a declaration or comment in it is
    // well formed. Only the prefix is compared because the offset differs between these inputs.
    for (const char* empty : {"", "   ", "<?xml version=\"1.0\"?>", "<!-- only a comment -->"}) {
        SCOPED_TRACE(empty);
        eng::XmlDocument doc;
        const std::string error = testsupport::ErrorOf(doc.Parse(empty));
        EXPECT_NE(error.find("XML error at byte"), std::string::npos) << error;
    }
}

TEST(XmlDocument, ParsingAgainReplacesTheContent) {
    eng::XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<first/>"));
    // The same document object is parsed twice; the root must be the second one alone, with
    // nothing of "first" left beside it.
    ASSERT_TRUE(doc.Parse("<second><x>1</x></second>"));
    EXPECT_EQ(doc.Root().Name(), "second");
    EXPECT_EQ(doc.Root().Child("x").Text(), "1");
}

// Values chosen to be hard to carry through text: a negative number, a float with no exact binary
// form, outer spaces and all five XML special characters in the URL, empty and blank strings in a
// list, and numbers that are not sorted.
Settings Sample() {
    Settings s;
    s.AdDelay = -45;
    s.PopUpDelayTime = 0.1f;
    s.enabled = true;
    s.ShareUrl = "  https://example.test/a?b=1&c=<2> \"q\" 'x'  ";
    s.RotationAdsList = {3, 1, 2};
    s.names = {"", "  ", "b"};
    s.items = {{"first", 1}, {"second", 2}};
    s.main = {"main", 9};
    return s;
}

TEST(XmlRecord, WritesOneElementPerMemberAndReadsBackExactly) {
    // A one-member record keeps the expected text short enough to compare whole, which pins the
    // declaration, the two-space indent and the final line break.
    xmltest::Other small;
    small.AdDelay = 5;
    EXPECT_EQ(eng::RecordToXml(small),
              "<?xml version=\"1.0\"?>\n<Other>\n  <AdDelay>5</AdDelay>\n</Other>\n");

    const Settings s = Sample();
    const std::string text = eng::RecordToXml(s);
    // List elements are named after their element type, <int> here and <Item> below, and not after
    // the member that holds them.
    EXPECT_NE(text.find("<RotationAdsList>\n    <int>3</int>"), std::string::npos) << text;
    EXPECT_NE(text.find("<items>\n    <Item>\n      <name>first</name>"), std::string::npos) << text;
    Settings back;
    // The target starts with more elements than the text has. Reading must replace the list: {3,
    // 1, 2} is right, while overwriting in place would leave {3, 1, 2, 7}.
    back.RotationAdsList = {7, 7, 7, 7};
    auto r = eng::XmlTextToRecord(text, back);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(back.AdDelay, s.AdDelay);
    // Compared without a tolerance, so the writer must print enough digits for 0.1f to come back
    // as the same float.
    EXPECT_EQ(back.PopUpDelayTime, s.PopUpDelayTime);
    EXPECT_EQ(back.enabled, s.enabled);
    EXPECT_EQ(back.ShareUrl, s.ShareUrl);
    EXPECT_EQ(back.RotationAdsList, s.RotationAdsList);
    EXPECT_EQ(back.names, s.names);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].name, "second");
    EXPECT_EQ(back.items[1].priority, 2);
    EXPECT_EQ(back.main.name, "main");
    EXPECT_EQ(back.main.priority, 9);
}

// Text that is no number or bool at all is only noted and the read still succeeds. A number that
// is too large for its member is treated differently, as the next test shows.
TEST(XmlRecord, MissingMembersKeepTheirValuesAndBadTextIsNoted) {
    Settings s;
    s.ShareUrl = "kept";
    auto r = eng::XmlTextToRecord("<Settings><AdDelay>12x</AdDelay><enabled>yes</enabled>"
                                  "<PopUpDelayTime> 2.5 </PopUpDelayTime><main><priority>+4</priority></main>"
                                  "<RotationAdsList><int>1</int><int>two</int></RotationAdsList>"
                                  "<Unknown>1</Unknown></Settings>",
                                  s);
    ASSERT_TRUE(r) << r.error;
    // "12x" is refused as a whole; taking the leading digits would have given 12 instead of the
    // default 90.
    EXPECT_EQ(s.AdDelay, 90);
    EXPECT_FALSE(s.enabled);
    // Spaces around a number are skipped, and the "+4" checked next shows that a leading plus sign
    // is accepted.
    EXPECT_EQ(s.PopUpDelayTime, 2.5f);
    EXPECT_EQ(s.main.priority, 4);
    EXPECT_EQ(s.ShareUrl, "kept");
    // An unreadable list element becomes 0 instead of being dropped, so the elements after it
    // would keep their index.
    EXPECT_EQ(s.RotationAdsList, (std::vector<int>{1, 0}));
    // The three notes are for AdDelay, enabled and the second list element. The unknown element
    // and the members that are absent produce none.
    ASSERT_EQ(r.notes.size(), 3u);
    EXPECT_NE(r.notes[0].find("member 'AdDelay' holds '12x', expected an integer"), std::string::npos)
        << r.notes[0];
    EXPECT_NE(r.notes[1].find("'enabled'"), std::string::npos) << r.notes[1];
    EXPECT_NE(r.notes[2].find("'RotationAdsList[1]'"), std::string::npos) << r.notes[2];
}

TEST(XmlRecord, NumbersThatDoNotFitTheirMemberFailTheReadAndTouchNothing) {
    // Each value lies just or far outside its type: -2147483649 is one below the smallest 32-bit
    // int, 4294967296 would wrap to 0 if cut to 32 bits, 1e39 fits a double but not a float, and
    // 1e400 fits neither.
    const std::pair<const char*, const char*> cases[] = {
        {"<AdDelay>99999999999</AdDelay>", "member 'AdDelay' holds '99999999999', which does not fit"},
        {"<AdDelay>-2147483649</AdDelay>", "an integer of 32 bits"},
        {"<RotationAdsList><int>1</int><int>4294967296</int></RotationAdsList>", "'RotationAdsList[1]'"},
        {"<PopUpDelayTime>1e39</PopUpDelayTime>", "does not fit a float"},
        {"<PopUpDelayTime>1e400</PopUpDelayTime>", "does not fit a float"},
        {"<main><priority>1e400</priority></main>", "'main.priority'"},
    };
    for (const auto& [members, says] : cases) {
        SCOPED_TRACE(members);
        Settings s;
        s.ShareUrl = "kept";
        // ShareUrl comes before the misfit in the text, so a reader that stored members as it went
        // would already have changed it to "new".
        auto r = eng::XmlTextToRecord(
            "<Settings><ShareUrl>new</ShareUrl>" + std::string(members) + "</Settings>", s);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
        EXPECT_EQ(s.ShareUrl, "kept") << "nothing read, not even the members before the misfit";
        EXPECT_EQ(s.AdDelay, 90);
        EXPECT_TRUE(s.RotationAdsList.empty());
    }
}

TEST(XmlDocument, DeepOrLargeTextIsAnErrorAndTextThatIsNotUtf8IsReplaced) {
    // Far beyond the limit, so that a parser recursing once per level without a check would be
    // likely to exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    eng::XmlDocument doc;
    const std::string error = testsupport::ErrorOf(doc.Parse(deep));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
    EXPECT_FALSE(doc.Root()) << "a refused text leaves an empty document";

    // The limit is inclusive: 64 levels pass. The same document is used again, which also shows
    // that a refused parse does not block a later one.
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += "<a>";
    for (int i = 0; i < 64; ++i)
        sixtyFour += "</a>";
    EXPECT_TRUE(doc.Parse(sixtyFour));

    eng::XmlLimits small;
    // The input is 3 + 9 + 4 = 16 bytes, twice this limit; the limits apply only to the call they
    // are passed to.
    small.maxBytes = 8;
    const std::string big = testsupport::ErrorOf(doc.Parse("<a>123456789</a>", small));
    EXPECT_NE(big.find("larger than the limit of 8 bytes"), std::string::npos) << big;

    // A Latin-1 name and a stray byte in an attribute come out as U+FFFD.
    ASSERT_TRUE(doc.Parse("<a n=\"x\xFFy\"><b>Caf\xE9</b></a>"));
    // EF BF BD is U+FFFD in UTF-8. The single byte E9 begins a sequence that never continues, so
    // it alone is replaced and the letters before it stay.
    EXPECT_EQ(doc.Root().Child("b").Text(), "Caf\xEF\xBF\xBD");
    EXPECT_EQ(doc.Root().Attribute("n"), "x\xEF\xBF\xBDy");
    // A character reference to a surrogate is no character either (found by fuzzing).
    ASSERT_TRUE(doc.Parse("<a>&#xD800;</a>"));
    // U+D800 written in UTF-8 style takes three bytes, ED A0 80, none of them valid there, and the
    // expected text has one U+FFFD for each.
    EXPECT_EQ(doc.Root().Text(), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(XmlRecord, ADocumentOfAnotherTypeOrNotXmlIsAnErrorAndTouchesNothing) {
    // One text is well-formed XML with the wrong root, the other lacks its closing tag, so the two
    // failures come from different stages of the read.
    const std::pair<std::string, std::string> cases[] = {
        {eng::RecordToXml(xmltest::Other{7}), "expected a <Settings> element, found <Other>"},
        {"<Settings><AdDelay>1</AdDelay>", "XML error at byte"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        Settings s;
        // 33 is neither the default 90 nor a value in either text, so a reset to defaults would be
        // caught as well as a partial read.
        s.AdDelay = 33;
        auto r = eng::XmlTextToRecord(text, s);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
        EXPECT_EQ(s.AdDelay, 33);
    }
}

} // namespace
