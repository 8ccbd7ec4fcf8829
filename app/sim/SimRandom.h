// SPDX-License-Identifier: MIT
#pragma once
// The simulator's random numbers: drawn from the raw output of std::mt19937_64 (which the standard fixes
// bit for bit) with our own conversions, because the standard library's distributions differ between
// implementations and a seed must mean the same session on every machine.
#include <cmath>
#include <cstdint>
#include <random>

namespace app::sim {

// SplitMix64's finaliser: spreads a batch seed and a session number into unrelated seeds.
constexpr uint64_t MixSeed(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The seed of session `index` of a batch: independent of how the batch is split among workers.
constexpr uint64_t SessionSeed(uint64_t batchSeed, uint64_t index) {
    return MixSeed(batchSeed ^ MixSeed(index + 1));
}

class SimRandom {
public:
    explicit SimRandom(uint64_t seed) : engine_(seed) {}
    // In [0, 1), 53 bits.
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(double p) { return Unit() < p; }
    // Standard normal by Box-Muller (one of the pair used: simple and the same everywhere).
    double Normal() {
        double u1 = Unit();
        if (u1 <= 0) u1 = 0x1.0p-53;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * Unit());
    }
    uint64_t Next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

} // namespace app::sim
