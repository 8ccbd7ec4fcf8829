// SPDX-License-Identifier: MIT
// The benchmark scene's numbers, shared by its engine and bare-Bullet builds so both do the same.
#pragma once
#include <algorithm>

namespace bench_scene {

constexpr double kStep = 1.0 / 60.0;
constexpr float kStepF = static_cast<float>(kStep);
constexpr int kCycleTicks = 120; // 2 s
constexpr int kSinkTicks = 12;   // platform B goes down over 0.2 s
constexpr float kGravity = -9.81f;
constexpr float kFriction = 1.0f;
constexpr float kRestitution = 0.0f;

// Platforms: half extents (0.6, 0.25, 0.6); A at the origin, B at x = 1.8.
constexpr float kPlatformHalf[3] = {0.6f, 0.25f, 0.6f};
constexpr float kPlatformBX = 1.8f;
// Platform B's height on tick `cycleTick` of a cycle: 0.5 at the start, linearly to 0 after 12 ticks.
inline float PlatformBY(long cycleTick) {
    return 0.5f * (1.0f - static_cast<float>(std::min<long>(cycleTick, kSinkTicks)) / kSinkTicks);
}

// The bottle: a 0.3 x 0.8 x 0.3 box of 1 kg, z locked, put back on A and launched every cycle.
constexpr float kBottleHalf[3] = {0.15f, 0.4f, 0.15f};
constexpr float kBottleMass = 1.0f;
constexpr float kBottleStart[3] = {0.0f, 0.65f, 0.0f};
constexpr float kLaunch[3] = {1.5f, 15.0f, 0.0f};
constexpr float kExtraPull = 900.0f; // times dt, downwards, while it touches nothing

// A cycle counts as a landing on B when, just before the next reset, the bottle stands on B.
inline bool OnPlatformB(float x, float y) {
    return x > kPlatformBX - kPlatformHalf[0] && y > 0.2f && y < 0.7f;
}

} // namespace bench_scene
