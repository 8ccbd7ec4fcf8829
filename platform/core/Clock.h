// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <ctime>

namespace eng {

// The clocks of one World. Scaled time stands still at time scale 0; unscaled time always runs.
// The wall clock is the system's local time plus an offset that tests and the drive interface set.
class Clock {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    // Whether a moment `due` has come at clock reading `now`. Delays are often floats (0.3f is a hair over
    // 0.3) and the clock sums frame steps; a slack far below one frame lets a delay end on the frame its
    // decimal reaches instead of the next one.
    static constexpr double kDueSlack = 1e-4;
    static bool Reached(double now, double due) { return now + kDueSlack >= due; }

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }

    // Seconds since the epoch on the (possibly set) wall clock.
    double WallNow() const;
    void SetWall(std::time_t secondsSinceEpoch);
    void ClearWall() { wallOffset_ = 0; }

    void BeginFrame(double unscaledDt) {
        unscaledDeltaTime_ = static_cast<float>(unscaledDt);
        deltaTime_ = static_cast<float>(unscaledDt * timeScale_);
        unscaledTime_ += unscaledDt;
        time_ += unscaledDt * timeScale_;
        ++frameCount_;
    }

private:
    double time_ = 0, unscaledTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    double wallOffset_ = 0;
};

} // namespace eng
