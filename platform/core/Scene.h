// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

class World;
class SceneObject;

// Single replaces the scenes loaded so far; Alongside would keep them (nothing loads that way yet).
enum class LoadSceneMode { Single, Alongside };

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// A scene is a function that builds its objects in the world.
using SceneBuilder = std::function<void(World&)>;

// A template builds one object (with its children) and returns its root; spawning calls it.
struct Template {
    std::string name;
    std::function<SceneObject*(World&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
    // Inspected as its name.
    friend void to_json(nlohmann::json& j, const Template& t);
};

// Game-code facade over the current World's scenes.
struct Scenes {
    static void Load(std::string_view name);
    static void Load(int buildIndex);
    static Scene Active();
};

} // namespace eng
