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

// An argument handed to a method called by name (the drive interface, buttons, delayed calls).
using Arg = std::variant<std::monostate, bool, double, std::string>;

struct MethodEntry {
    std::string name;
    int arity = 0;
    // Returns false when the arguments do not fit the method.
    std::function<bool(Component&, std::span<const Arg>)> call;
};

// The methods of a class that may be called by name: built once per class, looked up by name.
class MethodTable {
public:
    MethodTable(std::initializer_list<MethodEntry> entries) : entries_(entries) {}
    const MethodEntry* Find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<MethodEntry>& Entries() const { return entries_; }

private:
    std::vector<MethodEntry> entries_;
};

namespace detail {
template <class A>
bool ConvertArg(const Arg& in, A& out) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* d = std::get_if<double>(&in)) return out = *d != 0, true;
        return false;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (auto* d = std::get_if<double>(&in)) return out = static_cast<T>(*d), true;
        if (auto* b = std::get_if<bool>(&in)) return out = static_cast<T>(*b), true;
        return false;
    } else {
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    }
}
} // namespace detail

// Binds a member function of no or one argument (number, bool or text) under a name.
template <class C>
MethodEntry Method(std::string name, void (C::*fn)()) {
    return {std::move(name), 0, [fn](Component& c, std::span<const Arg>) {
                (static_cast<C&>(c).*fn)();
                return true;
            }};
}

template <class C, class A>
MethodEntry Method(std::string name, void (C::*fn)(A)) {
    return {std::move(name), 1, [fn](Component& c, std::span<const Arg> args) {
                std::remove_cvref_t<A> value{};
                if (args.size() != 1 || !detail::ConvertArg(args[0], value)) return false;
                (static_cast<C&>(c).*fn)(value);
                return true;
            }};
}

} // namespace eng
