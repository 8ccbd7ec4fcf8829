// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace eng {

class Component;

// A callback without arguments handed to a method called by name (the drive interface hands one that
// counts its runs).
using ArgCallback = std::function<void()>;
// An argument handed to a method called by name (the drive interface, buttons, delayed calls).
using Arg = std::variant<std::monostate, bool, double, std::string, ArgCallback>;

namespace detail {
// Whether `d` is a value of the number type T: a whole number within an integer type's range, a number
// within a floating type's range. Anything else is refused rather than cast (1e300 into an int).
template <class T> bool NumberFits(double d) {
    if constexpr (std::is_integral_v<T>) {
        if (!(d == std::trunc(d))) return false; // fractions, and not-a-number
        // The bounds as powers of two, which doubles hold exactly: [min, max + 1).
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double end = std::is_signed_v<T> ? -lo : static_cast<double>(std::numeric_limits<T>::max()) + 1;
        return d >= lo && d < end;
    } else {
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    }
}

template <class A> bool ConvertArg(const Arg& in, A& out) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* d = std::get_if<double>(&in)) return out = *d != 0, true;
        return false;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (auto* d = std::get_if<double>(&in)) return NumberFits<T>(*d) && (out = static_cast<T>(*d), true);
        if (auto* b = std::get_if<bool>(&in)) return out = static_cast<T>(*b), true;
        return false;
    } else if constexpr (std::is_same_v<T, ArgCallback>) {
        if (auto* f = std::get_if<ArgCallback>(&in)) return out = *f, true;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        // An enumeration argument is its integer value.
        using U = std::underlying_type_t<T>;
        if (auto* d = std::get_if<double>(&in))
            return NumberFits<U>(*d) && (out = static_cast<T>(static_cast<U>(*d)), true);
        return false;
    } else {
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    }
}
} // namespace detail

} // namespace eng
