// SPDX-License-Identifier: MIT
#pragma once
// The log captured for a scope: lines are kept for the test to read (eng::Log::Captured, TakeCaptured)
// instead of being written out, and whatever is left is dropped at the end. As a fixture's first member it
// covers everything the fixture makes.
#include "platform/core/Log.h"

namespace testsupport {

class CapturedLog {
public:
    CapturedLog() {
        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
    }
    ~CapturedLog() {
        eng::Log::TakeCaptured();
        eng::Log::SetCapture(false);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};

} // namespace testsupport
