// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class World;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// A scene is a function that builds its objects in the world.
using SceneBuilder = std::function<void(World&)>;

// A template builds one object (with its children) and returns its root; instantiating calls it.
struct Template {
    std::string name;
    std::function<GameObject*(World&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Game-code facade over the current World's scenes.
struct SceneManager {
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static Scene GetActiveScene();
};

} // namespace eng
