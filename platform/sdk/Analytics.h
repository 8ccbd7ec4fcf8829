// SPDX-License-Identifier: MIT
#pragma once
// The stand-in of the analytics SDK that the loading screen starts. It only records that it was started.

#include "platform/core/Service.h"

namespace eng {

class World;

class AnalyticsService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::None, 0};
    explicit AnalyticsService(World&) {}
    int initializations = 0;
    bool initialized() const { return initializations > 0; }
};

struct Analytics {
    // Starts the SDK for the current World; later calls only count.
    static void Initialize();
};

} // namespace eng
