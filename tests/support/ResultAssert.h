// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <gtest/gtest.h>

namespace testsupport {

// EXPECT_TRUE(Succeeded(r)) prints the Error's message when r failed.
template <typename T>::testing::AssertionResult Succeeded(const eng::Result<T>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().message;
}

// The message of a Result that must have failed ("" and a test failure when it did not).
template <typename T> std::string ErrorOf(const eng::Result<T>& result) {
    if (result) {
        ADD_FAILURE() << "expected a failure";
        return "";
    }
    return result.error().message;
}

} // namespace testsupport
