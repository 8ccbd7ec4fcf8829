// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Seeded random numbers of one World; the same seed gives the same run.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    // Uniform over lo..hi, both included ("from 0 to N").
    int Int(int lo, int hiInclusive);
    // Uniform over [a, b].
    float Float(float a, float b);

private:
    std::mt19937_64 rng_;
};

// The current World's source, as game code calls it.
struct Random {
    static int Int(int lo, int hiInclusive);
    static float Float(float a, float b);
    // Integers in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    static int Range(int minInclusive, int maxExclusive);
};

} // namespace eng
