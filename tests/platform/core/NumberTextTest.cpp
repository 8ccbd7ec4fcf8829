// SPDX-License-Identifier: MIT
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

namespace {

// Checks the conversion between numbers and text in both directions. ShortestText is held to fixed
// examples, then to random values that must read back unchanged and agree with std::to_chars.
// IsRealText and ParseReal are run over the same table of texts, where they must agree on what
// counts as a number.
TEST(NumberText, NumbersAreWrittenInTheirShortestExactText) {
    struct Case {
        double value;
        const char* text;
    };
    // The form with fewer characters wins: 1e7 is "1e+07" (5 characters against 8), while 100
    // stays plain (3 against 5). A tie goes to the plain form, as 0.001 and 1e-03 both take 5.
    for (const Case c :
         {Case{0, "0"}, Case{10, "10"}, Case{100, "100"}, Case{2.5, "2.5"}, Case{-3.75, "-3.75"},
          Case{0.1, "0.1"}, Case{0.001, "0.001"}, Case{1e-7, "1e-07"}, Case{1e21, "1e+21"},
          Case{1e7, "1e+07"}, Case{1234567, "1234567"}, Case{123456.789, "123456.789"}})
        EXPECT_EQ(eng::ShortestText(c.value), c.text);
    // A float needs only the digits that single it out among floats. Widened to a double first,
    // 0.1f would need 0.10000000149011612.
    EXPECT_EQ(eng::ShortestText(0.1f), "0.1");
    EXPECT_EQ(eng::ShortestText(16777216.0f), "16777216");
    EXPECT_EQ(eng::ShortestText(1.0f / 3.0f), "0.33333334");
}

// Every text reads back as the same number, and matches the desktop's std::to_chars (used before) but
// for the rare exact halfway values.
TEST(NumberText, TextsReadBackExactlyAndMatchToChars) {
    std::mt19937_64 bits(5);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t u = bits();
        double d = 0;
        std::memcpy(&d, &u, sizeof d);
        // Random bits also form infinities and NaNs, and a NaN would fail the comparison below
        // because it never equals itself.
        if (!std::isfinite(d)) continue;
        const std::string text = eng::ShortestText(d);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
        // Gives multiples of 1/64 from 0 up to 31249.984375. They need at most 21 significant
        // bits, so a float holds each of them exactly.
        const float f = static_cast<float>(static_cast<double>(u % 2000000) / 64.0);
        const std::string ftext = eng::ShortestText(f);
        ASSERT_EQ(std::strtof(ftext.c_str(), nullptr), f) << ftext;
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        differ += std::string(buf, end) != text;
    }
    EXPECT_LE(differ, 2);
}

TEST(NumberText, OnlyPlainDecimalTextIsANumber) {
    struct Case {
        const char* text;
        bool number;
    };
    for (const Case c :
         {Case{"1", true}, Case{"-1.5e-3", true}, Case{".5", true}, Case{"5.", true}, Case{"2E+10", true},
          Case{"", false}, Case{"-", false}, Case{".", false}, Case{"+1", false}, Case{" 1", false},
          Case{"1 ", false}, Case{"0x10", false}, Case{"inf", false}, Case{"nan", false}, Case{"1e", false},
          Case{"1e+", false}, Case{"1.2.3", false}}) {
        EXPECT_EQ(eng::IsRealText(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(eng::ParseReal(c.text).has_value(), c.number) << '"' << c.text << '"';
    }
    EXPECT_EQ(eng::ParseReal("-1.5e-3"), -1.5e-3);
    // IsRealText judges the form alone, while ParseReal must also fit the value into a double.
    EXPECT_TRUE(eng::IsRealText("1e999"));
    EXPECT_FALSE(eng::ParseReal("1e999")) << "too large for a double";
}

} // namespace
