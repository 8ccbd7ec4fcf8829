// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace testsupport {

// Each component within tolerance, each reported on its own when it is not.
inline void ExpectNear(eng::Vector3 actual, eng::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace testsupport
