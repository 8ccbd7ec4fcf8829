// SPDX-License-Identifier: MIT
#pragma once
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace eng {

class Component;

// A callback without arguments handed to a method called by name (the drive interface hands one that
// counts its runs); a method takes it as any callable parameter, std::function<void()> usually. Its own
// small type rather than std::function because every described class's header reaches this one, and
// <functional> was a sixth of what such a header cost to compile. Copies share the callable.
class ArgCallback {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ArgCallback> &&
             std::is_invocable_v<F&>) explicit ArgCallback(F run)
        : run_(std::make_shared<Run<F>>(std::move(run))) {}
    void operator()() const { run_->Call(); }

private:
    struct RunBase {
        virtual ~RunBase() = default;
        virtual void Call() = 0;
    };
    template <class F> struct Run final : RunBase {
        explicit Run(F f) : fn(std::move(f)) {}
        void Call() override { fn(); }
        F fn;
    };
    std::shared_ptr<RunBase> run_;
};
// A JSON list or object handed to a method called by name, for a parameter read from JSON: a record, a
// size, a 2-vector (ClassDesc.h, FromField). Copies share the value.
struct ArgValue {
    std::shared_ptr<const nlohmann::json> value;
};
// An argument handed to a method called by name (the drive interface, buttons, delayed calls).
using Arg = std::variant<std::monostate, bool, double, std::string, ArgCallback, ArgValue>;

namespace detail {
// Whether `d` is a value of the number type T: a whole number within an integer type's range, a number
// within a floating type's range. Anything else is refused rather than cast (1e300 into an int).
// The tests on `d` itself are out of line (Methods.cpp), keeping <cmath> out of every described class's
// includes: whether d is whole and lo <= d < end; whether d is finite and |d| <= max.
bool WholeWithin(double d, double lo, double end);
bool FiniteWithin(double d, double max);
template <class T> bool NumberFits(double d) {
    if constexpr (std::is_integral_v<T>) {
        // The bounds as powers of two, which doubles hold exactly: [min, max + 1).
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double end = std::is_signed_v<T> ? -lo : static_cast<double>(std::numeric_limits<T>::max()) + 1;
        return WholeWithin(d, lo, end);
    } else {
        return FiniteWithin(d, static_cast<double>(std::numeric_limits<T>::max()));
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
    } else if constexpr (std::is_invocable_v<T&>) {
        if (auto* f = std::get_if<ArgCallback>(&in)) return out = T(*f), true;
        return false;
    } else if constexpr (std::is_invocable_v<T&, bool>) {
        // A callback told a success flag takes one without: the flag is dropped.
        if (auto* f = std::get_if<ArgCallback>(&in)) return out = T([f = *f](bool) { f(); }), true;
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
