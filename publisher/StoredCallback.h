// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <utility>

// A callback without arguments kept in a class-wide slot until it is replaced. Inspected as "set" or null.
struct StoredCallback {
    std::function<void()> fn;

    StoredCallback() = default;
    StoredCallback(std::function<void()> f) : fn(std::move(f)) {}
    explicit operator bool() const { return static_cast<bool>(fn); }
    void operator()() const {
        if (fn) fn();
    }
    friend void to_json(nlohmann::json& j, const StoredCallback& c);
};
