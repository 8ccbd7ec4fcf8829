// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class Component;

// Per-class entry points for inspection and calls by name: the registered static `instance` (if the
// class has one) and the class-wide fields. Subsystems add their classes once at start-up.
struct ClassInfo {
    std::function<Component*()> instance;
    std::function<void(nlohmann::json&)> statics;
};

class ClassRegistry {
public:
    static void Add(std::string name, ClassInfo info) { Map()[std::move(name)] = std::move(info); }
    static const ClassInfo* Find(std::string_view name) {
        auto it = Map().find(std::string(name));
        return it == Map().end() ? nullptr : &it->second;
    }

private:
    static std::map<std::string, ClassInfo>& Map() {
        static std::map<std::string, ClassInfo> m;
        return m;
    }
};

} // namespace eng
