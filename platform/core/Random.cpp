// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace eng {

int RandomSource::Int(int lo, int hiInclusive) {
    // Returns without drawing, so an empty or single-value range does not advance the seeded
    // sequence.
    if (hiInclusive <= lo) return lo;
    // Widened before subtracting: the full int range has a span of 2^32, which an int cannot hold.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiInclusive) - lo) + 1;
    // Rejects the top draws that would make the low values more likely than the others.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = rng_();
    while (draw >= limit)
        draw = rng_();
    return static_cast<int>(lo + static_cast<int64_t>(draw % span));
}

float RandomSource::Unit() {
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never 1.
    return static_cast<float>(rng_() >> 40) * 0x1p-24f;
}

float RandomSource::Float(float a, float b) {
    if (b <= a) return a;
    const float v = a + (b - a) * Unit();
    return v < b ? v : a; // rounding may reach b itself
}

float RandomSource::Normal(float mean, float spread) {
    float sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += Unit();
    // Twelve uniform draws sum to a mean of 6 with variance 12/12 = 1, so subtracting 6 is enough.
    return mean + spread * (sum - 6.0f);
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
