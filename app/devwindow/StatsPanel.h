// SPDX-License-Identifier: MIT
#pragma once
#include "app/devwindow/Widgets.h"
#include "platform/backend/Backend.h"

#include <array>
#include <cstddef>

namespace app {

// Stats: the frame times of the last seconds (game, physics, rendering) as a plot, the object,
// component and body counts, and the ad network's state per format.
class StatsPanel {
public:
    static constexpr size_t kSamples = 300; // five seconds at 60 frames a second

    // Takes the latest frame's times; called once per shown frame while the window is open.
    void Record(const eng::FrameStats& stats, const eng::FrameTimes& times);
    void Build(eng::World& world);

private:
    void Plot();
    struct Sample {
        float game = 0, physics = 0, rendering = 0; // milliseconds
    };
    std::array<Sample, kSamples> samples_{};
    size_t next_ = 0, count_ = 0;
    double framesPerSecond_ = 0;
};

} // namespace app
