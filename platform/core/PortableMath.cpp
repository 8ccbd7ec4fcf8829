// SPDX-License-Identifier: MIT
// Built with -ffp-contract=off like the rest (CMakeLists.txt): a fused multiply-add would round differently
// from the separate operations on the machines that have one.
#include "platform/core/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace eng {
// The internals have a namespace of their own, named where they are used: in a unity build the neighbouring
// sources see none of them, and none of theirs (eng::kPi is Math.h's float) is taken for one of these.
namespace portable {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54; // pi/2 - kHalfPi
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;

// pi/2 in three parts, the first two of 33 significant bits, so that k * part is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// Beyond this the parts' products are no longer exact: the reduction takes 2/pi bit by bit instead.
constexpr double kMediumLimit = 0x1p19 * kHalfPi;

// The bits of 2/pi after the binary point, 64 to a word: enough for any double's reduction.
constexpr uint64_t kTwoOverPi[] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561, 0xb7246e3a424dd2e0,
    0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484, 0xe99c7026b45f7e41, 0x3991d639835339f4,
    0x9c845f8bbdf9283b, 0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d,
    0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab, 0xf0cfbc209af4361d,
};
constexpr int kTwoOverPiBits = 64 * static_cast<int>(sizeof kTwoOverPi / sizeof kTwoOverPi[0]);

// 64 bits of 2/pi starting at bit `first` (bit 1 is the first after the point); zeros past the table.
uint64_t TwoOverPiBits(int first) {
    const int word = (first - 1) / 64, shift = (first - 1) % 64;
    auto at = [](int i) { return i < kTwoOverPiBits / 64 ? kTwoOverPi[i] : 0; };
    return shift == 0 ? at(word) : (at(word) << shift) | (at(word + 1) >> (64 - shift));
}

__extension__ typedef unsigned __int128 U128; // GCC and clang, wasm32 included

// x = k * pi/2 + r with |r| <= pi/4 (a little more in the medium range); answers k mod 4, r in `r`.
int ReduceHalfPi(double x, double& r) {
    const double ax = std::fabs(x);
    if (ax <= kQuarterPi) {
        r = x;
        return 0;
    }
    if (ax < kMediumLimit) {
        // Cody and Waite: x - k*part1 is exact, the later parts carry the rest of pi/2.
        const double k = std::floor(x * (1 / kHalfPi) + 0.5);
        r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
        return static_cast<int>(static_cast<int64_t>(k) & 3);
    }
    // Payne and Hanek: x = m * 2^e with a 53-bit integer m; of x * 2/pi only the bits from 2^-(a little)
    // to 2^1 matter mod 4, so m is multiplied by 192 bits of 2/pi from the place that lines up with 2^1.
    int exponent = 0;
    const double mantissa = std::frexp(ax, &exponent); // ax = mantissa * 2^exponent, mantissa in [0.5, 1)
    const auto m = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    const int e = exponent - 53;             // ax = m * 2^e
    const int first = e - 1 > 1 ? e - 1 : 1; // bits before it give multiples of 4
    const uint64_t w2 = TwoOverPiBits(first), w1 = TwoOverPiBits(first + 64), w0 = TwoOverPiBits(first + 128);
    // P = m * W, 256 bits in four words; its binary point is `point` bits up from the bottom.
    const U128 p0 = static_cast<U128>(m) * w0, p1 = static_cast<U128>(m) * w1, p2 = static_cast<U128>(m) * w2;
    uint64_t p[4];
    p[0] = static_cast<uint64_t>(p0);
    U128 carry = (p0 >> 64) + static_cast<uint64_t>(p1);
    p[1] = static_cast<uint64_t>(carry);
    carry = (carry >> 64) + (p1 >> 64) + static_cast<uint64_t>(p2);
    p[2] = static_cast<uint64_t>(carry);
    p[3] = static_cast<uint64_t>((carry >> 64) + (p2 >> 64));
    const int point = first + 191 - e;
    auto bits = [&](int from) { // the 64 bits of P from bit `from` up
        const int word = from / 64, shift = from % 64;
        const uint64_t lo = word < 4 ? p[word] : 0, hi = word + 1 < 4 ? p[word + 1] : 0;
        return shift == 0 ? lo : (lo >> shift) | (hi << (64 - shift));
    };
    int quadrant = static_cast<int>(bits(point) & 3);
    // The fraction's top 128 bits, as a signed distance to the nearest whole number.
    U128 fraction = (static_cast<U128>(bits(point - 64)) << 64) | bits(point - 128);
    bool negative = false;
    if (fraction >> 127) {
        fraction = -fraction; // 1 - fraction, to the next multiple
        negative = true;
        quadrant = (quadrant + 1) & 3;
    }
    double f = 0;
    if (fraction != 0) {
        const auto high = static_cast<uint64_t>(fraction >> 64), low = static_cast<uint64_t>(fraction);
        const int zeros = high ? __builtin_clzll(high) : 64 + __builtin_clzll(low);
        const U128 top = fraction << zeros;
        // 64 significant bits, then rounded once to a double's 53
        f = std::ldexp(static_cast<double>(static_cast<uint64_t>(top >> 64)), -64 - zeros);
    }
    r = f * kHalfPi + f * kHalfPiLow;
    if (negative) r = -r;
    if (x < 0) {
        r = -r;
        quadrant = (4 - quadrant) & 3;
    }
    return quadrant;
}

// Taylor series on |r| <= pi/4 (a few ulps more in the medium range); the first left-out term is below
// 1e-19 of the result.
double SinKernel(double r) {
    const double z = r * r;
    const double p = 1.0 / 39916800 -
                     z * (1.0 / 6227020800 -
                          z * (1.0 / 1307674368000 - z * (1.0 / 355687428096000 - z / 121645100408832000.0)));
    return r + r * z * (-1.0 / 6 + z * (1.0 / 120 - z * (1.0 / 5040 - z * (1.0 / 362880 - z * p))));
}

double CosKernel(double r) {
    const double z = r * r;
    const double p =
        1.0 / 3628800 -
        z * (1.0 / 479001600 - z * (1.0 / 87178291200 - z * (1.0 / 20922789888000 - z / 6402373705728000.0)));
    return 1.0 - 0.5 * z + z * z * (1.0 / 24 - z * (1.0 / 720 - z * (1.0 / 40320 - z * p)));
}

// atan on [0, 1]: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to at most tan(pi/16), then
// its series, whose first left-out term is below 1e-17 of the result.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double sum = 0;
    for (int n = 12; n >= 1; --n)
        sum = (n % 2 ? -1.0 : 1.0) / (2 * n + 1) + z * sum;
    return 4.0 * (t + t * z * sum);
}

} // namespace portable

double Sin(double x) {
    if (!std::isfinite(x)) return portable::kNaN;
    if (x == 0) return x; // -0 stays -0
    double r = 0;
    switch (portable::ReduceHalfPi(x, r)) {
    case 0:
        return portable::SinKernel(r);
    case 1:
        return portable::CosKernel(r);
    case 2:
        return -portable::SinKernel(r);
    default:
        return -portable::CosKernel(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return portable::kNaN;
    double r = 0;
    switch (portable::ReduceHalfPi(x, r)) {
    case 0:
        return portable::CosKernel(r);
    case 1:
        return -portable::SinKernel(r);
    case 2:
        return -portable::CosKernel(r);
    default:
        return portable::SinKernel(r);
    }
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return portable::kNaN;
    const double ay = std::fabs(y), ax = std::fabs(x);
    double angle = 0; // in [0, pi], for |y| over x's sign
    if (ay == 0) {
        angle = std::signbit(x) ? portable::kPi : 0;
    } else if (ax == 0) {
        angle = portable::kHalfPi;
    } else if (std::isinf(ay) || std::isinf(ax)) {
        if (std::isinf(ay) && std::isinf(ax))
            angle = x > 0 ? portable::kQuarterPi : 3 * portable::kQuarterPi;
        else if (std::isinf(ay))
            angle = portable::kHalfPi;
        else
            angle = x > 0 ? 0 : portable::kPi;
    } else {
        // atan of the smaller over the larger, in [0, pi/4]
        const double a =
            ay <= ax ? portable::AtanUnit(ay / ax) : portable::kHalfPi - portable::AtanUnit(ax / ay);
        angle = x > 0 ? a : portable::kPi - a;
    }
    return std::copysign(angle, y);
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1)) return portable::kNaN;
    return Atan2(x, std::sqrt((1 - x) * (1 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1)) return portable::kNaN;
    return Atan2(std::sqrt((1 - x) * (1 + x)), x);
}

double Exp2(double x) {
    if (std::isnan(x)) return portable::kNaN;
    if (x > 1024) return portable::kInf;
    if (x < -1080) return 0;
    const double n = std::floor(x + 0.5);
    const double t = (x - n) * portable::kLn2; // |t| <= ln2 / 2
    double sum = 1;
    for (int k = 17; k >= 1; --k)
        sum = 1 + t * sum / k;
    return std::ldexp(sum, static_cast<int>(n));
}

double Log2(double x) {
    if (std::isnan(x) || x < 0) return portable::kNaN;
    if (x == 0) return -portable::kInf;
    if (std::isinf(x)) return portable::kInf;
    int e = 0;
    double m = std::frexp(x, &e);   // [0.5, 1)
    if (m < 0x1.6a09e667f3bcdp-1) { // below sqrt(1/2): into [sqrt(1/2), sqrt(2))
        m *= 2;
        --e;
    }
    // ln m = 2 atanh(s) with |s| <= 0.172
    const double s = (m - 1) / (m + 1), z = s * s;
    double sum = 0;
    for (int n = 12; n >= 1; --n)
        sum = 1.0 / (2 * n + 1) + z * sum;
    const double ln = 2 * (s + s * z * sum);
    return e + ln / portable::kLn2;
}

double Pow(double base, double exponent) {
    if (exponent == 0 || base == 1) return 1;
    if (std::isnan(base) || std::isnan(exponent) || base < 0) return portable::kNaN;
    if (base == 0) return exponent > 0 ? 0 : portable::kInf;
    return Exp2(exponent * Log2(base));
}

float Hypot(float x, float y) {
    // The squares of floats are exact in double and cannot overflow there.
    const double dx = x, dy = y;
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace eng
