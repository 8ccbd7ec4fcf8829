// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"

#include <gtest/gtest.h>

// Captures one line at each of two levels, then checks that Contains matches text and level
// together and that TakeCaptured hands the lines over and empties the store.
TEST(Log, CapturedLinesKeepTheirLevelAndAreTakenOnce) {
    eng::Log::SetCapture(true);
    eng::Log::TakeCaptured();
    eng::Debug::Log("colloded");
    eng::Debug::LogError("bad thing");
    EXPECT_TRUE(eng::Log::Contains("colloded", eng::LogLevel::Info));
    EXPECT_FALSE(eng::Log::Contains("colloded", eng::LogLevel::Error));
    auto lines = eng::Log::TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, eng::LogLevel::Error);
    EXPECT_TRUE(eng::Log::TakeCaptured().empty());
    eng::Log::SetCapture(false);
}
