// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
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
template <class A> bool ConvertArg(const Arg& in, A& out) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* d = std::get_if<double>(&in)) return out = *d != 0, true;
        return false;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (auto* d = std::get_if<double>(&in)) return out = static_cast<T>(*d), true;
        if (auto* b = std::get_if<bool>(&in)) return out = static_cast<T>(*b), true;
        return false;
    } else if constexpr (std::is_same_v<T, ArgCallback>) {
        if (auto* f = std::get_if<ArgCallback>(&in)) return out = *f, true;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        // An enumeration argument is its integer value.
        if (auto* d = std::get_if<double>(&in))
            return out = static_cast<T>(static_cast<std::underlying_type_t<T>>(*d)), true;
        return false;
    } else {
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    }
}
} // namespace detail

} // namespace eng
