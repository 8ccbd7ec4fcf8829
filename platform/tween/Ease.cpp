// SPDX-License-Identifier: MIT
#include "platform/tween/Ease.h"

#include "platform/core/PortableMath.h"

#include <cmath>

namespace eng {
namespace {

// Turns a progress t into a value on the way from start to end along a chosen curve. Ease settles
// both ends itself and passes only 0 < t < 1 to Curve, which works in double on a range of 0 to 1;
// Ease then scales the result by end - start and rounds to float once. Curves may therefore be
// slightly off at their very ends without a tween showing it.
constexpr double kPiD = 3.14159265358979323846;
constexpr double kBack = 1.70158; // Penner's overshoot of about 10%
// Each half of the in-out curve is scaled to half height. This larger constant, about 2.595,
// swings about 20% past before the halving, which leaves the same overshoot of about 10%.
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticPeriodInOut = 0.3 * 1.5;

double Pow2(double v) {
    return v * v;
}
double Pow3(double v) {
    return v * v * v;
}
double Pow4(double v) {
    return Pow2(v * v);
}

// Four parabolas that meet at height 1. Since n equals d * d, a distance of k / d from an arc's
// lowest point adds k * k: at t = 2 / d the second arc gives 0.5 * 0.5 + 0.75 = 1. For t = 0.5 the
// second arc applies and gives 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The curve from 0 to 1 (0 to 0 for Punch) at t in (0, 1).
double Curve(EaseType type, double t) {
    switch (type) {
    case EaseType::Linear:
        return t;
    case EaseType::Spring: {
        double u = 1 - t;
        // At t = 0.5 the sine is about 0.72 and Pow(u, 2.2) about 0.22, so the result is about
        // (0.157 + 0.5) * 1.6 = 1.05, already past the end. Both terms with u fade to nothing at t
        // = 1, which brings the curve back to 1.
        return (Sin(t * kPiD * (0.2 + 2.5 * t * t * t)) * Pow(u, 2.2) + t) * (1 + 1.2 * u);
    }
    case EaseType::EaseInQuad:
        return t * t;
    case EaseType::EaseOutQuad:
        return t * (2 - t);
    case EaseType::EaseInOutQuad:
        return t < 0.5 ? 2 * t * t : 1 - Pow2(-2 * t + 2) / 2;
    case EaseType::EaseInCubic:
        return t * t * t;
    case EaseType::EaseOutCubic:
        return 1 + Pow3(t - 1);
    case EaseType::EaseInOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 + 4 * Pow3(t - 1);
    case EaseType::EaseInQuart:
        return Pow4(t);
    case EaseType::EaseOutQuart:
        // t - 1 is negative here. An even power loses that sign, so it is subtracted from 1; the
        // cubic and quintic curves keep the sign and add instead.
        return 1 - Pow4(t - 1);
    case EaseType::EaseInOutQuart:
        return t < 0.5 ? 8 * Pow4(t) : 1 - 8 * Pow4(t - 1);
    case EaseType::EaseInQuint:
        return Pow4(t) * t;
    case EaseType::EaseOutQuint:
        return 1 + Pow4(t - 1) * (t - 1);
    case EaseType::EaseInOutQuint:
        return t < 0.5 ? 16 * Pow4(t) * t : 1 + 16 * Pow4(t - 1) * (t - 1);
    case EaseType::EaseInExpo:
        // Does not reach 0: close to t = 0 it is still about 2^-10, or 0.001. EaseOutExpo stops
        // short of 1 by the same amount, and the exact ends come from Ease.
        return Exp2(10 * (t - 1));
    case EaseType::EaseOutExpo:
        return 1 - Exp2(-10 * t);
    case EaseType::EaseInOutExpo:
        return t < 0.5 ? Exp2(20 * t - 10) / 2 : (2 - Exp2(-20 * t + 10)) / 2;
    case EaseType::EaseInSine:
        return 1 - Cos(t * kPiD / 2);
    case EaseType::EaseOutSine:
        return Sin(t * kPiD / 2);
    case EaseType::EaseInOutSine:
        return -(Cos(kPiD * t) - 1) / 2;
    case EaseType::EaseInCirc:
        return 1 - std::sqrt(1 - t * t);
    case EaseType::EaseOutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::EaseInOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow2(-2 * t + 2)) + 1) / 2;
    case EaseType::EaseInBack:
        // Negative until t = kBack / (kBack + 1), about 0.63, which is the pull back behind the
        // start.
        return t * t * ((kBack + 1) * t - kBack);
    case EaseType::EaseOutBack: {
        double u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case EaseType::EaseInOutBack: {
        double u = 2 * t;
        // At t = 0.25, u is 0.5 and the result about -0.1. The second half shifts u to run from -1
        // to 0, mirroring the first.
        if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case EaseType::EaseInBounce:
        return 1 - OutBounce(1 - t);
    case EaseType::EaseOutBounce:
        return OutBounce(t);
    case EaseType::EaseInOutBounce:
        // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case EaseType::EaseInElastic: {
        // The quarter-period shift s makes the sine -1 where u is 0, so the curve arrives at
        // exactly the full height there instead of at a zero crossing.
        constexpr double p = kElasticPeriod, s = p / 4;
        double u = t - 1;
        return -Exp2(10 * u) * Sin((u - s) * 2 * kPiD / p);
    }
    case EaseType::EaseOutElastic: {
        constexpr double p = kElasticPeriod, s = p / 4;
        return Exp2(-10 * t) * Sin((t - s) * 2 * kPiD / p) + 1;
    }
    case EaseType::EaseInOutElastic: {
        constexpr double p = kElasticPeriodInOut, s = p / 4;
        // u runs from -1 to 1, and both branches give 0.5 at u = 0, so the halves join without a
        // jump.
        double u = 2 * t - 1;
        if (u < 0) return -0.5 * Exp2(10 * u) * Sin((u - s) * 2 * kPiD / p);
        return 0.5 * Exp2(-10 * u) * Sin((u - s) * 2 * kPiD / p) + 1;
    }
    // The first peak, near t = 1/12, reaches about 0.84 of the amplitude.
    case EaseType::Punch:
        // Three swings whose size falls off with (1 - t)^2, so the shake fades out instead of stopping.
        return (1 - t) * (1 - t) * Sin(6 * kPiD * t);
    }
    // Reached only by a value outside the enumerators, which is then eased linearly. With no
    // default label, a compiler's switch warning can point out a new enumerator that has no case.
    return t;
}

} // namespace

float Ease(EaseType type, float start, float end, float t) {
    if (!(t > 0)) return start; // also catches NaN
    // Returning the stored float avoids any rounding at the end. Punch finishes where it began, so
    // its end is only an amplitude.
    if (t >= 1) return type == EaseType::Punch ? start : end;
    // Subtracting in double keeps the distance between two huge floats of opposite sign from
    // overflowing.
    return static_cast<float>(start + (static_cast<double>(end) - start) * Curve(type, t));
}

// Returns string literals, so the caller frees nothing. A value outside the enumerators gives "?",
// never null.
const char* EaseName(EaseType type) {
    switch (type) {
    case EaseType::Linear:
        return "Linear";
    case EaseType::Spring:
        return "Spring";
    case EaseType::EaseInQuad:
        return "EaseInQuad";
    case EaseType::EaseOutQuad:
        return "EaseOutQuad";
    case EaseType::EaseInOutQuad:
        return "EaseInOutQuad";
    case EaseType::EaseInCubic:
        return "EaseInCubic";
    case EaseType::EaseOutCubic:
        return "EaseOutCubic";
    case EaseType::EaseInOutCubic:
        return "EaseInOutCubic";
    case EaseType::EaseInQuart:
        return "EaseInQuart";
    case EaseType::EaseOutQuart:
        return "EaseOutQuart";
    case EaseType::EaseInOutQuart:
        return "EaseInOutQuart";
    case EaseType::EaseInQuint:
        return "EaseInQuint";
    case EaseType::EaseOutQuint:
        return "EaseOutQuint";
    case EaseType::EaseInOutQuint:
        return "EaseInOutQuint";
    case EaseType::EaseInExpo:
        return "EaseInExpo";
    case EaseType::EaseOutExpo:
        return "EaseOutExpo";
    case EaseType::EaseInOutExpo:
        return "EaseInOutExpo";
    case EaseType::EaseInSine:
        return "EaseInSine";
    case EaseType::EaseOutSine:
        return "EaseOutSine";
    case EaseType::EaseInOutSine:
        return "EaseInOutSine";
    case EaseType::EaseInCirc:
        return "EaseInCirc";
    case EaseType::EaseOutCirc:
        return "EaseOutCirc";
    case EaseType::EaseInOutCirc:
        return "EaseInOutCirc";
    case EaseType::EaseInBack:
        return "EaseInBack";
    case EaseType::EaseOutBack:
        return "EaseOutBack";
    case EaseType::EaseInOutBack:
        return "EaseInOutBack";
    case EaseType::EaseInBounce:
        return "EaseInBounce";
    case EaseType::EaseOutBounce:
        return "EaseOutBounce";
    case EaseType::EaseInOutBounce:
        return "EaseInOutBounce";
    case EaseType::EaseInElastic:
        return "EaseInElastic";
    case EaseType::EaseOutElastic:
        return "EaseOutElastic";
    case EaseType::EaseInOutElastic:
        return "EaseInOutElastic";
    case EaseType::Punch:
        return "Punch";
    }
    return "?";
}

} // namespace eng
