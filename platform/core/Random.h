// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Seeded random numbers of one World; the same seed gives the same run on every build. The standard
// library's distributions are left to each library to define (libstdc++ and libc++ draw different
// numbers from the same generator), so the numbers are made from the generator's output here.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    // Uniform over lo..hi, both included ("from 0 to N").
    int Int(int lo, int hiInclusive);
    // Uniform over [a, b).
    float Float(float a, float b);
    // Close to a normal distribution of that mean and spread (the sum of twelve uniform draws, so
    // within six spreads of the mean), in plain arithmetic that every build computes alike.
    float Normal(float mean, float spread);

private:
    // Uniform over [0, 1) with the float's 24 bits of precision.
    float Unit();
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
