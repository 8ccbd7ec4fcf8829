// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace eng {

int RandomSource::Int(int lo, int hiInclusive) {
    if (hiInclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiInclusive)(rng_);
}

float RandomSource::Float(float a, float b) {
    if (b <= a) return a;
    // uniform_real_distribution is half-open; the closed end does not matter at float precision.
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

int Random::Int(int lo, int hiInclusive) {
    return World::Current().random().Int(lo, hiInclusive);
}
float Random::Float(float a, float b) {
    return World::Current().random().Float(a, b);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return World::Current().random().Int(minInclusive, maxExclusive - 1);
}

} // namespace eng
