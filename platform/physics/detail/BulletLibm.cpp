// SPDX-License-Identifier: MIT
// Bullet's trigonometry, made the engine's: Bullet calls the C library's sinf, cosf, asinf, acosf and atan2f
// (a turning body's every step goes through sinf and cosf), and glibc's and musl's differ in the last bit
// for about one argument in a hundred, so the same seed would play another game in the browser. Defined
// here, in the program (CMakeLists.txt has the linker take them), these are the ones Bullet's calls reach
// on both builds: the browser's links Bullet statically, and on the desktop a program's own definition
// comes before the shared C library's for Debian's shared Bullet too (the linker exports it because those
// libraries call it). They are as accurate as the C library's, so whatever else in the process calls them
// loses nothing.
//
// The C library's powf, expf and logf are not replaced: glibc and musl share one implementation of them,
// whose results agree. sqrtf and fmodf are exact everywhere.
//
// The C library's declarations come first (noexcept in glibc's, not in musl's): these definitions follow
// them, whatever a unity build puts after this source.
#include <cmath>

#include "platform/core/PortableMath.h"

extern "C" {
float sinf(float x) {
    return eng::Sin(x);
}
float cosf(float x) {
    return eng::Cos(x);
}
float asinf(float x) {
    return eng::Asin(x);
}
float acosf(float x) {
    return eng::Acos(x);
}
float atan2f(float y, float x) {
    return eng::Atan2(y, x);
}
}
