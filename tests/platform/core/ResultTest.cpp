// SPDX-License-Identifier: MIT
#include "platform/core/Result.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tests how a failure travels through functions that return a Result. Parse and Positive give
// either success or an Error with a message, and Doubled chains them, counting the steps it got
// past. The table checks outcome and step count together, so a chain that went on after a failure
// would show.
eng::Result<int> Parse(const std::string& text) {
    // The empty check is needed because find_first_not_of gives npos for an empty text, which
    // would then reach stoi and throw. A minus sign counts as a non-digit, so negative numbers are
    // refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return eng::Error{"'" + text + "' is not a number"};
    return std::stoi(text);
}

eng::Result<void> Positive(int n) {
    if (n <= 0) return eng::Error{"must be above 0"};
    return {};
}

// Both macros in one chain, so a failure at any step is seen to stop the rest.
eng::Result<std::string> Doubled(const std::string& text, int& steps) {
    JJ_TRY_SET(const int n, Parse(text));
    ++steps;
    JJ_TRY(Positive(n));
    ++steps;
    return std::to_string(2 * n);
}

TEST(Result, AFailureAtAnyStepIsHandedUpWithItsMessageAndStopsTheSteps) {
    struct Case {
        const char* text;
        const char* value; // nullptr: fails
        const char* error;
        int steps;
    };
    const Case cases[] = {
        {"21", "42", "", 2},
        {"x1", nullptr, "'x1' is not a number", 0},
        {"0", nullptr, "must be above 0", 1},
    };
    // For "0" the parse succeeds and steps becomes 1; then Positive fails, so the second count and
    // the doubling are skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int steps = 0;
        eng::Result<std::string> r = Doubled(c.text, steps);
        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(r.ok(), c.value != nullptr);
        if (r)
            EXPECT_EQ(*r, c.value);
        else
            EXPECT_EQ(r.error().message, c.error);
    }
}

TEST(Result, AFailedValueGivesTheCallersFallback) {
    EXPECT_EQ(Parse("7").value_or(-1), 7);
    EXPECT_EQ(Parse("seven").value_or(-1), -1);
}

TEST(ResultDeathTest, ReadingTheValueOfAFailureIsMisuse) {
    eng::Result<int> failed = eng::Error{"no"};
    // The pattern is a regular expression matched against what the dying process prints to stderr,
    // hence the escaped brackets.
    EXPECT_DEATH((void)failed.value(), "test ok\\(\\) first");
}

} // namespace
