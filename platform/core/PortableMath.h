// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

// The engine's own elementary functions, made of + - * / and square roots alone, which IEEE arithmetic
// rounds the same way on every machine: so the game computes the same bits on every build. The C
// libraries' do not: glibc's and musl's (the browser build's) sinf, cosf, asinf, acosf and atan2f give a
// different last bit for about one argument in a hundred, which a seeded game turns into another game
// after a few runs. Bullet's calls reach these too (platform/physics/detail/BulletLibm.cpp).
//
// Float results are within one unit in the last place of the exact value, nearly always the nearest float
// (they are computed in double); double results within a few units, but for Pow, whose error grows with
// |exponent * log2 base| (about 10 units at 7). Angles are in radians; any finite argument is reduced
// exactly (sin(1e30) is right too). NaN in, NaN out; zeros, infinities and arguments out of the domain
// answer as the C functions do (asin(2) is NaN, atan2(0, -1) is pi).
double Sin(double x);
double Cos(double x);
double Asin(double x);
double Acos(double x);
double Atan2(double y, double x);
double Exp2(double x);
double Log2(double x);                    // of x > 0; -inf at 0, NaN below
double Pow(double base, double exponent); // base >= 0 (NaN for a negative base)

inline float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(Asin(static_cast<double>(x)));
}
inline float Acos(float x) {
    return static_cast<float>(Acos(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
// The length of (x, y) without overflow or underflow of the squares.
float Hypot(float x, float y);

} // namespace eng
