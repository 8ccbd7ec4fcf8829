// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <utility>

namespace eng {

// A listening that ends when this handle goes (or on Reset); moving it hands the listening on.
// Listeners<Args...>::Subscribe (Listeners.h) hands them out.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancel_) cancel_();
        cancel_ = {};
    }

private:
    std::function<void()> cancel_;
};

} // namespace eng
