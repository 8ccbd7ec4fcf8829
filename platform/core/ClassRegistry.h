// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/ClassDesc.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Component;
class World;

// Which classes a World knows by name, for inspection and calls by name (the drive interface).
class ClassRegistry {
public:
    struct Entry {
        const ClassDesc* desc = nullptr;
        // Finds the object to answer for when the class has no registered instance; may be null.
        Component* (*find)(World& world) = nullptr;
    };
    template <class T> void Add(Component* (*find)(World&) = nullptr) {
        entries_[std::string(T::StaticClassName())] = {&T::JjDesc(), find};
    }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(std::string(name));
        return it == entries_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace eng
