// SPDX-License-Identifier: MIT
#pragma once
// Header-only and free of the rest of the engine: the reference server (which includes nothing else of
// platform/) fails the same way.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace eng {

namespace result_detail {
// Reading a failed Result's value, or a good one's error: programmer misuse, like a failed JJ_ASSERT.
[[noreturn]] inline void Misuse(const char* what) {
    std::fprintf(stderr, "assertion failed: %s: test ok() first\n", what);
    std::abort();
}
} // namespace result_detail

// Why a request was refused or could not be done, in words for whoever asked (a script, a player, an
// operator), saying how to put it right where it can.
struct Error {
    std::string message;
};

// A value, or the Error that stopped it. The caller must look: [[nodiscard]], and reading the value of a
// failed result (or the error of a good one) is programmer misuse and asserts.
template <typename T> class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, Error>, "a Result of an Error says nothing");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        if (!ok()) result_detail::Misuse("value() of a failed Result");
        return std::get<0>(state_);
    }
    const T& value() const& {
        if (!ok()) result_detail::Misuse("value() of a failed Result");
        return std::get<0>(state_);
    }
    T&& value() && {
        if (!ok()) result_detail::Misuse("value() of a failed Result");
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when it failed: for callers whose answer to a failure is a default.
    T value_or(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::get<0>(std::move(state_)) : std::move(fallback); }

    const Error& error() const& {
        if (ok()) result_detail::Misuse("error() of a good Result");
        return std::get<1>(state_);
    }
    Error&& error() && {
        if (ok()) result_detail::Misuse("error() of a good Result");
        return std::get<1>(std::move(state_));
    }

private:
    std::variant<T, Error> state_;
};

// Done, or the Error that stopped it.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    const Error& error() const& {
        if (ok()) result_detail::Misuse("error() of a good Result");
        return *error_;
    }
    Error&& error() && {
        if (ok()) result_detail::Misuse("error() of a good Result");
        return std::move(*error_);
    }

private:
    std::optional<Error> error_;
};

} // namespace eng

// Hands a failed Result's Error up to the enclosing function (which returns a Result of any type).
#define JJ_TRY(expr)                                                                                         \
    do {                                                                                                     \
        if (auto jjTryResult_ = (expr); !jjTryResult_) return std::move(jjTryResult_).error();               \
    } while (false)

// `JJ_TRY_SET(lhs, expr)`: assigns the value of a good Result to `lhs` (a declaration or a variable), or
// hands its Error up as JJ_TRY does. It is several statements: under an `if`, give it braces.
#define JJ_TRY_CONCAT_(a, b) a##b
#define JJ_TRY_NAME_(line) JJ_TRY_CONCAT_(jjTry_, line)
#define JJ_TRY_SET(lhs, expr) JJ_TRY_SET_(JJ_TRY_NAME_(__LINE__), lhs, expr)
#define JJ_TRY_SET_(tmp, lhs, expr)                                                                          \
    auto tmp = (expr);                                                                                       \
    if (!tmp) return std::move(tmp).error();                                                                 \
    lhs = std::move(tmp).value()
