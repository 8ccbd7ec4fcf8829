// SPDX-License-Identifier: MIT
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using eng::Ease;
using eng::EaseType;

namespace {

// Compares easing curves with known values and with the shape they should have. The first two
// tests run through the whole set of curves, one at three inner points and one at and beyond both
// ends, while the last two step finely through Spring and Punch, whose swings three samples can't
// show. Each sample is stored for the range 0 to 1, and the expected value for another range is
// derived from it by scaling and shifting.
struct Sample {
    EaseType type;
    std::array<float, 3> at; // curve value from 0 to 1 at t = 0.25, 0.5, 0.75
};

// Worked out from the closed forms (Penner's curves; s = 1.70158 for Back, period 0.3 for Elastic, 0.45 for
// its in-out form; the spring and punch curves as documented in Ease.h).
constexpr Sample kSamples[] = {
    {EaseType::Linear, {0.25f, 0.5f, 0.75f}},
    {EaseType::Spring, {0.663337f, 1.051016f, 0.986345f}},
    {EaseType::EaseInQuad, {0.0625f, 0.25f, 0.5625f}},
    {EaseType::EaseOutQuad, {0.4375f, 0.75f, 0.9375f}},
    {EaseType::EaseInOutQuad, {0.125f, 0.5f, 0.875f}},
    {EaseType::EaseInCubic, {0.015625f, 0.125f, 0.421875f}},
    {EaseType::EaseOutCubic, {0.578125f, 0.875f, 0.984375f}},
    {EaseType::EaseInOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {EaseType::EaseInQuart, {0.00390625f, 0.0625f, 0.31640625f}},
    {EaseType::EaseOutQuart, {0.68359375f, 0.9375f, 0.99609375f}},
    {EaseType::EaseInOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {EaseType::EaseInQuint, {0.0009765625f, 0.03125f, 0.2373046875f}},
    {EaseType::EaseOutQuint, {0.7626953125f, 0.96875f, 0.9990234375f}},
    {EaseType::EaseInOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {EaseType::EaseInExpo, {0.005524f, 0.03125f, 0.176777f}},
    {EaseType::EaseOutExpo, {0.823223f, 0.96875f, 0.994476f}},
    {EaseType::EaseInOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {EaseType::EaseInSine, {0.076120f, 0.292893f, 0.617317f}},
    {EaseType::EaseOutSine, {0.382683f, 0.707107f, 0.923880f}},
    {EaseType::EaseInOutSine, {0.146447f, 0.5f, 0.853553f}},
    {EaseType::EaseInCirc, {0.031754f, 0.133975f, 0.338562f}},
    {EaseType::EaseOutCirc, {0.661438f, 0.866025f, 0.968246f}},
    {EaseType::EaseInOutCirc, {0.066987f, 0.5f, 0.933013f}},
    {EaseType::EaseInBack, {-0.064137f, -0.087698f, 0.182590f}},
    {EaseType::EaseOutBack, {0.817410f, 1.087698f, 1.064137f}},
    {EaseType::EaseInOutBack, {-0.099682f, 0.5f, 1.099682f}},
    {EaseType::EaseInBounce, {0.02734375f, 0.234375f, 0.52734375f}},
    {EaseType::EaseOutBounce, {0.47265625f, 0.765625f, 0.97265625f}},
    {EaseType::EaseInOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
    {EaseType::EaseInElastic, {-0.005524f, -0.015625f, 0.088388f}},
    {EaseType::EaseOutElastic, {0.911612f, 1.015625f, 1.005524f}},
    {EaseType::EaseInOutElastic, {0.011969f, 0.5f, 0.988031f}},
    {EaseType::Punch, {-0.5625f, 0.0f, 0.0625f}},
};

} // namespace

TEST(EaseCurves, MatchWorkedOutValuesAtSamplePointsForAnyRange) {
    // The loop below runs over the samples, not over the list of curves, so a new curve without a
    // row would go untested. Comparing the two counts turns that into a failure.
    ASSERT_EQ(std::size(kSamples), std::size(eng::kAllEaseTypes)) << "every curve needs its samples";
    constexpr float kT[] = {0.25f, 0.5f, 0.75f};
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(eng::EaseName(s.type));
        for (int i = 0; i < 3; ++i) {
            // Many samples are rounded to six decimals, which alone can be off by 0.0000005. The
            // tolerance leaves room for that and for float rounding.
            EXPECT_NEAR(Ease(s.type, 0, 1, kT[i]), s.at[i], 2e-6f) << "t = " << kT[i];
            // The curve scales and shifts with the range, downward ranges included.
            EXPECT_NEAR(Ease(s.type, 2, -6, kT[i]), 2 - 8 * s.at[i], 2e-5f) << "t = " << kT[i];
        }
    }
}

TEST(EaseCurves, LandExactlyOnTheirEndPointsAndClampProgress) {
    struct Range {
        float start, end;
    };
    // Ranges whose plain lerp at t = 1 rounds off the end value.
    constexpr Range kRanges[] = {{0.1f, 0.3f}, {-7.25f, 1000.3f}, {3.3f, -0.7f}};
    for (EaseType type : eng::kAllEaseTypes) {
        SCOPED_TRACE(eng::EaseName(type));
        for (Range r : kRanges) {
            // Punch swings around its start and comes back to it, so its value at t = 1 is the
            // start of the range.
            const float rest = type == EaseType::Punch ? r.start : r.end;
            // Exact comparison is intended in these four checks: an object must come to rest on
            // the very value asked for. The last two show that progress below 0 or above 1 is held
            // at the nearer end.
            EXPECT_EQ(Ease(type, r.start, r.end, 0), r.start);
            EXPECT_EQ(Ease(type, r.start, r.end, 1), rest);
            EXPECT_EQ(Ease(type, r.start, r.end, -0.5f), r.start);
            EXPECT_EQ(Ease(type, r.start, r.end, 1.5f), rest);
        }
    }
    // The default curve never quite reaches 1 by its formula (1 - 2^-10 at t = 1).
    EXPECT_EQ(Ease(EaseType::EaseOutExpo, 0, 1, 1), 1.0f);
    // The formula alone would stop short by 25/1024 here, at about 19.976 instead of 20.
    EXPECT_EQ(Ease(EaseType::EaseOutExpo, -5, 20, 1), 20.0f);
}

TEST(EaseCurves, SpringOvershootsTheEndThenSettlesOnIt) {
    float peak = 0, low = 1, last = 0;
    int peakStep = 0;
    // Steps 1 to 999 leave out both ends, which are fixed exactly and would say nothing about the
    // curve itself.
    for (int i = 1; i < 1000; ++i) {
        float v = Ease(EaseType::Spring, 0, 1, static_cast<float>(i) / 1000.0f);
        // The comma joins both assignments under the if, so peakStep always belongs to the current
        // peak.
        if (v > peak) peak = v, peakStep = i;
        low = std::min(low, v);
        last = v;
    }
    EXPECT_GT(peak, 1.03f) << "a spring swings past its end";
    EXPECT_LT(peak, 1.10f);
    // The steps are thousandths, so the highest point must lie between t = 0.3 and t = 0.7.
    EXPECT_GT(peakStep, 300);
    EXPECT_LT(peakStep, 700);
    EXPECT_GE(low, 0.0f) << "it never pulls back behind its start";
    EXPECT_NEAR(last, 1.0f, 1e-3f) << "it has settled just before the end";
}

TEST(EaseCurves, PunchShakesBothWaysAroundItsStartAndDiesOut) {
    float high = 0, low = 0, tail = 0;
    for (int i = 1; i < 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        // Taking off the rest value leaves the swing alone, positive outward and negative back, so
        // the limits below read as parts of the amplitude 0.1.
        float v = Ease(EaseType::Punch, 1, 1.1f, t) - 1; // amplitude 0.1 about a rest value of 1
        high = std::max(high, v);
        low = std::min(low, v);
        if (t > 0.9f) tail = std::max(tail, std::abs(v));
    }
    EXPECT_GT(high, 0.08f) << "the first swing goes most of the amplitude outward";
    EXPECT_LE(high, 0.1f);
    // The table gives -0.5625 for Punch at t = 0.25, which is -0.05625 at this amplitude and well
    // past the limit.
    EXPECT_LT(low, -0.03f) << "it swings back below the rest value";
    // 0.002 is 2% of the amplitude, measured as a distance so that a swing to either side counts.
    EXPECT_LT(tail, 0.002f) << "the last tenth is nearly still";
    EXPECT_GT(Ease(EaseType::Punch, 1, 1.1f, 0.05f), 1.0f) << "it starts outward";
}
