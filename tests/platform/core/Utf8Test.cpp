// SPDX-License-Identifier: MIT
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of texts through the check, the copying repair and the in-place repair, so that
// all three must agree on what is well formed. Bad bytes are replaced one for one, so a broken run
// of three gives three replacements.
TEST(Utf8, WellFormedTextIsKeptAndEveryBadByteBecomesOneReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    // The text with a nul inside is built with an explicit length, because a string made from the
    // bare literal would end at the nul.
    const Case cases[] = {
        {"plain", "plain"},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"Caf\xE9", "Caf" + r},              // Latin-1
        {"\xC0\xAF", r + r},                 // overlong '/'
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xE2\x82", r + r},                 // cut short at the end
        {"\xE2\x82z", r + r + "z"},          // cut short before a letter
        {"\x80\xBF", r + r},                 // stray continuation bytes
        {"\xFF\xFE", r + r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // A text is well formed exactly when the repair leaves it alone, so the table needs no
        // separate flag for it.
        EXPECT_EQ(eng::IsValidUtf8(c.in), c.in == c.out);
        EXPECT_EQ(eng::MakeValidUtf8(c.in), c.out);
        EXPECT_TRUE(eng::IsValidUtf8(c.out));
        std::string inPlace = c.in;
        eng::MakeValidUtf8InPlace(inPlace);
        EXPECT_EQ(inPlace, c.out);
    }
}

} // namespace
