// SPDX-License-Identifier: MIT
#include "platform/core/PortableMath.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Measures the engine's own mathematical functions against the C library's long double ones, in
// units in the last place. Floats are sampled over wide ranges and doubles over a table with an
// allowance per function, both from fixed seeds. Zeros, infinities and arguments out of domain
// have a table of expected answers instead. The last test asks the dynamic linker which sinf and
// its relatives the process really uses, and compares those with the engine's bit for bit.
constexpr float kPortableFloatInf = std::numeric_limits<float>::infinity();
constexpr double kPortableInf = std::numeric_limits<double>::infinity();

// Units in the last place of a float between the float result and the exact value (long double: glibc's
// x87 functions, good to 64 bits).
double PortableFloatUlps(float got, long double exact) {
    const auto nearest = static_cast<float>(exact);
    // The unit is the gap from the nearest float up to the next one, so it grows with the result:
    // 2^-23 for a result of 1, 2^-22 for a result of 2. For an exact zero it is the smallest
    // denormal, not zero, which keeps the division below defined.
    const float ulp = std::nextafter(std::fabs(nearest), kPortableFloatInf) - std::fabs(nearest);
    // The difference is taken in long double, since in float an error of less than one unit would
    // be rounded away. A correctly rounded result measures at most 0.5.
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// The same measure for doubles. The reference carries 64 significant bits against a double's 53,
// and those 11 spare bits are what make fractions of a unit visible.
double PortableDoubleUlps(double got, long double exact) {
    const auto nearest = static_cast<double>(exact);
    const double ulp = std::nextafter(std::fabs(nearest), kPortableInf) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// One function under test with its reference and the arguments to draw. Both callables take two
// arguments so that a single loop can run sin as well as atan2; the functions of one argument
// ignore the second.
struct PortableRange {
    std::string name;
    std::function<float(float, float)> ours;
    std::function<long double(long double, long double)> exact;
    float lo, hi;           // first argument
    float lo2, hi2;         // second argument (atan2's x), unused by the others
    bool exponents = false; // the first argument is 2 to the power drawn: every size as often
};

} // namespace

TEST(PortableMath, FloatResultsAreWithinOneUlpAndNearlyAlwaysTheNearestFloat) {
    const std::vector<PortableRange> ranges = {
        {"sin near zero", [](float x, float) { return eng::Sin(x); },
         [](long double x, long double) { return sinl(x); }, -1, 1, 0, 0},
        {"sin", [](float x, float) { return eng::Sin(x); },
         [](long double x, long double) { return sinl(x); }, -40, 40, 0, 0},
        {"sin, reduced by the bits of 2/pi", [](float x, float) { return eng::Sin(x); },
         [](long double x, long double) { return sinl(x); }, 20, 127.9f, 0, 0, true},
        {"cos", [](float x, float) { return eng::Cos(x); },
         [](long double x, long double) { return cosl(x); }, -40, 40, 0, 0},
        {"cos, reduced by the bits of 2/pi", [](float x, float) { return eng::Cos(x); },
         [](long double x, long double) { return cosl(x); }, 20, 127.9f, 0, 0, true},
        {"asin", [](float x, float) { return eng::Asin(x); },
         [](long double x, long double) { return asinl(x); }, -1, 1, 0, 0},
        {"acos", [](float x, float) { return eng::Acos(x); },
         [](long double x, long double) { return acosl(x); }, -1, 1, 0, 0},
        {"atan2", [](float y, float x) { return eng::Atan2(y, x); },
         [](long double y, long double x) { return atan2l(y, x); }, -5, 5, -5, 5},
        {"atan2 of far apart sizes", [](float y, float x) { return eng::Atan2(y, x); },
         [](long double y, long double x) { return atan2l(y, x); }, -1e-20f, 1e20f, -1e3f, 1e3f},
        {"hypot", [](float x, float y) { return eng::Hypot(x, y); },
         [](long double x, long double y) { return hypotl(x, y); }, -1e30f, 1e30f, -1e-30f, 1e30f},
    };
    // One generator serves all the ranges in turn, so adding, removing or reordering a range
    // changes the samples drawn for those after it.
    std::mt19937 draw(7);
    for (const PortableRange& range : ranges) {
        std::uniform_real_distribution<float> first(range.lo, range.hi), second(range.lo2, range.hi2);
        double worst = 0;
        int notNearest = 0;
        constexpr int kSamples = 200000;
        std::string worstCall;
        for (int i = 0; i < kSamples; ++i) {
            // Equal bounds mark a function of one argument: it gets 0 and takes no second number
            // from the generator.
            const float drawn = first(draw), b = range.lo2 == range.hi2 ? 0.0f : second(draw);
            // With exponents set, a drawn 20 becomes 2^20 = 1048576. The upper bound of 127.9
            // keeps the argument finite, as floats end just below 2^128.
            const float a = range.exponents ? std::exp2(drawn) : drawn;
            const float got = range.ours(a, b);
            // The reference gets the argument already rounded to a float, the very value our
            // function saw, so rounding in the drawing or in exp2 is not counted as an error.
            const long double exact = range.exact(a, b);
            if (const double ulps = PortableFloatUlps(got, exact); ulps > worst) {
                worst = ulps;
                worstCall = "(" + std::to_string(a) + ", " + std::to_string(b) + ") = " + std::to_string(got);
            }
            // Stricter than the unit count: a result 0.6 units off passes the limit of 1 but is
            // still not the nearest float.
            if (got != static_cast<float>(exact)) ++notNearest;
        }
        EXPECT_LE(worst, 1.0) << range.name << worstCall;
        // 200000 / 1000 allows at most 199 misses in each range, just under 0.1 percent.
        EXPECT_LT(notNearest, kSamples / 1000) << range.name << ": the nearest float is the rule";
    }
}

TEST(PortableMath, FloatsNearestToMultiplesOfHalfPiReduceWithoutLosingTheirSmallRemainder) {
    // Where x nearly is k * pi/2 the remainder is tiny and every lost bit of pi shows.
    for (double k = 1; k < 4e7; k = k * 1.37 + 1) {
        // The product is formed in long double, so it is rounded to a float only once.
        const auto x = static_cast<float>(k * 1.5707963267948966192313216916397514L);
        // Each value is tried with the floats directly below and above it.
        for (float v : {x, std::nextafter(x, 0.0f), std::nextafter(x, kPortableFloatInf)}) {
            EXPECT_LE(PortableFloatUlps(eng::Sin(v), sinl(v)), 1.0) << "sin(" << v << ")";
            EXPECT_LE(PortableFloatUlps(eng::Cos(v), cosl(v)), 1.0) << "cos(" << v << ")";
        }
    }
}

TEST(PortableMath, DoubleResultsAreWithinAFewUlps) {
    struct Case {
        const char* name;
        std::function<double(double)> ours;
        std::function<long double(long double)> exact;
        double lo, hi;
        // The limit belongs to the case because errors grow differently: the plain functions get 4
        // units, and pow, which multiplies a logarithm before raising, gets 16.
        double ulps;            // allowed
        bool exponents = false; // the argument is 2 to the power drawn
    };
    const std::vector<Case> cases = {
        {"sin", [](double x) { return eng::Sin(x); }, [](long double x) { return sinl(x); }, -30, 30, 4},
        {"cos", [](double x) { return eng::Cos(x); }, [](long double x) { return cosl(x); }, -30, 30, 4},
        {"sin of large arguments", [](double x) { return eng::Sin(x); },
         [](long double x) { return sinl(x); }, 20, 1023.9, 4, true},
        {"atan2 over x = 1", [](double y) { return eng::Atan2(y, 1.0); },
         [](long double y) { return atanl(y); }, -100, 100, 4},
        {"exp2", [](double x) { return eng::Exp2(x); }, [](long double x) { return exp2l(x); }, -60, 60, 4},
        {"log2", [](double x) { return eng::Log2(x); }, [](long double x) { return log2l(x); }, 1e-12, 1e12,
         4},
        {"log2 near 1", [](double x) { return eng::Log2(x); }, [](long double x) { return log2l(x); }, 0.75,
         1.5, 4},
        // The exponent's rounding is scaled by it: up to about 1.5 units more per unit of 2.2 log2 x (7
        // here).
        {"pow of 0.1..1 to 2.2", [](double x) { return eng::Pow(x, 2.2); },
         [](long double x) { return powl(x, 2.2L); }, 0.1, 1, 16},
    };
    std::mt19937_64 draw(11);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> arg(c.lo, c.hi);
        double worst = 0, at = 0;
        for (int i = 0; i < 100000; ++i) {
            // The bound of 1023.9 keeps 2 to the power drawn below 2^1024, where doubles overflow
            // to infinity.
            const double x = c.exponents ? std::exp2(arg(draw)) : arg(draw);
            const long double exact = c.exact(x);
            // The cut goes by the size of the result, whatever the function. It therefore also
            // passes over exp2 of arguments below about -19.9, as 2^-20 is 9.5e-7.
            if (std::fabs(exact) < 1e-6L) continue; // a tiny result near a zero has ulps to match
            if (const double ulps = PortableDoubleUlps(c.ours(x), exact); ulps > worst) {
                worst = ulps;
                at = x;
            }
        }
        EXPECT_LE(worst, c.ulps) << c.name << " at " << at;
    }
}

TEST(PortableMath, ZerosInfinitiesAndArgumentsOutOfDomainAnswerAsTheCLibraryDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // Both values are worked out while the table is built, so a failing row shows up by its
        // name in the loop below. The float results of Hypot are widened to double, which is
        // exact.
        double got, want;
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        {"sin(+0)", eng::Sin(0.0), 0.0},
        {"sin(-0)", eng::Sin(-0.0), -0.0},
        {"sin(inf)", eng::Sin(kPortableInf), nan},
        {"cos(-inf)", eng::Cos(-kPortableInf), nan},
        {"sin(nan)", eng::Sin(nan), nan},
        {"asin(1)", eng::Asin(1.0), pi / 2},
        {"asin(-0)", eng::Asin(-0.0), -0.0},
        {"asin(1.5)", eng::Asin(1.5), nan},
        {"acos(1)", eng::Acos(1.0), 0.0},
        {"acos(-1)", eng::Acos(-1.0), pi},
        {"acos(-2)", eng::Acos(-2.0), nan},
        {"atan2(+0, +0)", eng::Atan2(0.0, 0.0), 0.0},
        {"atan2(-0, +0)", eng::Atan2(-0.0, 0.0), -0.0},
        {"atan2(+0, -0)", eng::Atan2(0.0, -0.0), pi},
        {"atan2(-0, -1)", eng::Atan2(-0.0, -1.0), -pi},
        {"atan2(1, 0)", eng::Atan2(1.0, 0.0), pi / 2},
        {"atan2(-1, -0)", eng::Atan2(-1.0, -0.0), -pi / 2},
        {"atan2(inf, inf)", eng::Atan2(kPortableInf, kPortableInf), pi / 4},
        {"atan2(inf, -inf)", eng::Atan2(kPortableInf, -kPortableInf), 3 * pi / 4},
        {"atan2(-inf, 5)", eng::Atan2(-kPortableInf, 5.0), -pi / 2},
        {"atan2(5, inf)", eng::Atan2(5.0, kPortableInf), 0.0},
        {"atan2(-5, -inf)", eng::Atan2(-5.0, -kPortableInf), -pi},
        {"atan2(nan, 1)", eng::Atan2(nan, 1.0), nan},
        {"exp2(0)", eng::Exp2(0.0), 1.0},
        {"exp2(10)", eng::Exp2(10.0), 1024.0},
        {"exp2(-1074)", eng::Exp2(-1074.0), 0x1p-1074},
        {"exp2(2000)", eng::Exp2(2000.0), kPortableInf},
        {"exp2(-2000)", eng::Exp2(-2000.0), 0.0},
        {"exp2(-inf)", eng::Exp2(-kPortableInf), 0.0},
        {"log2(8)", eng::Log2(8.0), 3.0},
        {"log2(0)", eng::Log2(0.0), -kPortableInf},
        {"log2(-1)", eng::Log2(-1.0), nan},
        {"log2(inf)", eng::Log2(kPortableInf), kPortableInf},
        {"pow(0, 2)", eng::Pow(0.0, 2.0), 0.0},
        {"pow(0, -1)", eng::Pow(0.0, -1.0), kPortableInf},
        {"pow(nan, 0)", eng::Pow(nan, 0.0), 1.0},
        {"pow(1, nan)", eng::Pow(1.0, nan), 1.0},
        {"pow(-2, 2)", eng::Pow(-2.0, 2.0), nan},
        {"pow(2, 10)", eng::Pow(2.0, 10.0), 1024.0},
        {"hypot(inf, nan)", eng::Hypot(kPortableFloatInf, std::numeric_limits<float>::quiet_NaN()),
         kPortableInf},
        {"hypot(3, -4)", eng::Hypot(3.0f, -4.0f), 5.0},
    };
    for (const Case& c : cases) {
        // A NaN is unequal to everything, itself included, so it can only be checked by kind.
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.name << " = " << c.got;
        } else if (std::isinf(c.want)) {
            // Infinities need plain equality, which also checks their sign: the difference of two
            // equal infinities is NaN, and EXPECT_NEAR would fail on it.
            EXPECT_EQ(c.got, c.want) << c.name;
        } else {
            // The tolerance is relative, about 4 to 9 units in the last place. For an expected 0
            // it is 0, and for 2^-1074 it underflows to 0, so those results must be exact.
            EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-15) << c.name;
            // 0.0 and -0.0 compare equal, so the line above cannot tell sin(-0) = -0 from +0; the
            // sign bit can.
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.name << ": the sign of zero";
        }
    }
}

TEST(PortableMath, BulletsCallsToTheCLibrarysTrigonometryReachTheEngines) {
    // Debian's shared Bullet finds sinf, cosf, asinf, acosf and atan2f as any library does: the first
    // definition in the process's lookup order, the program's own where it has one (RTLD_DEFAULT looks
    // the same way). The C library's own (RTLD_NEXT from here) gives another last bit for some arguments.
    struct Function {
        // The C symbol to look up; it also decides below whether the function is called with one
        // argument or two.
        const char* name;
        float (*ours)(float, float);
    };
    const Function functions[] = {
        {"sinf", [](float x, float) { return eng::Sin(x); }},
        {"cosf", [](float x, float) { return eng::Cos(x); }},
        {"asinf", [](float x, float) { return eng::Asin(x); }},
        {"acosf", [](float x, float) { return eng::Acos(x); }},
        {"atan2f", [](float y, float x) { return eng::Atan2(y, x); }},
    };
    for (const Function& f : functions) {
        void* found = dlsym(RTLD_DEFAULT, f.name);
        void* library = dlsym(RTLD_NEXT, f.name);
        ASSERT_NE(found, nullptr) << f.name;
        // Without this, a failed lookup would give null, and the inequality below would hold
        // without proving anything.
        ASSERT_NE(library, nullptr) << f.name;
        EXPECT_NE(found, library) << f.name << " is the C library's";
        // dladdr names the loaded file that contains the address. This rules out a definition
        // inside libm itself, which differing addresses alone would not.
        Dl_info where{};
        ASSERT_NE(dladdr(found, &where), 0) << f.name;
        EXPECT_EQ(std::string(where.dli_fname).find("libm"), std::string::npos)
            << f.name << " in " << where.dli_fname;
        // Seeded afresh for each function, so all of them are tried on the same arguments.
        std::mt19937 draw(3);
        std::uniform_real_distribution<float> arg(-1, 1);
        for (int i = 0; i < 20000; ++i) {
            // The first argument lies in -1 to 1, the domain of asinf and acosf, so no NaN arises
            // to break the equality below. The second lies in 0.5 to 2.5 and is used by atan2f
            // alone.
            const float a = arg(draw), b = arg(draw) + 1.5f;
            // dlsym returns an untyped address, and calling it through a type with the wrong
            // number of arguments is undefined, so the cast has to match each function.
            const float reached = std::string(f.name) == "atan2f"
                                      ? reinterpret_cast<float (*)(float, float)>(found)(a, b)
                                      : reinterpret_cast<float (*)(float)>(found)(a);
            // Exact equality is the point: a result one unit away would satisfy the accuracy tests
            // above, yet show that another implementation was reached.
            ASSERT_EQ(reached, f.ours(a, b)) << f.name << "(" << a << ")";
        }
    }
}
