// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Listeners.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The scenes a World knows, the build order that gives them their indices, the active scene, the load asked
// for, and who listens for loads. The World does the load itself (World::DoSceneLoad), as it touches its
// objects, calls and services.
class SceneList {
public:
    struct Def {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    void Register(std::string name, int buildIndex, SceneBuilder builder);
    bool Has(std::string_view name) const;
    // Every scene's name: the build order first, by index, then those that load by name only, in the order
    // they were registered.
    std::vector<std::string> Names() const;
    const Def* Find(std::string_view name) const;
    // The first scene registered at build index `buildIndex`, or null.
    const Def* AtIndex(int buildIndex) const;
    // Makes `names` the build list: each takes its position as build index; every other scene keeps loading
    // by name only.
    void SetBuildOrder(const std::vector<std::string>& names);

    // Asks for a load at the end of the frame; an unknown scene is a logged error.
    void Request(std::string_view name);
    void Request(int buildIndex);
    // The load asked for, taken (so it happens once).
    std::optional<std::string> TakeRequest();

    const Scene& active() const { return active_; }
    void SetActive(Scene scene) { active_ = std::move(scene); }

    using LoadedFn = std::function<void(const Scene&, LoadSceneMode)>;
    Subscription OnLoaded(LoadedFn fn);
    // Tells the listeners of the active scene's load; one unsubscribed meanwhile is not told.
    void NotifyLoaded();

private:
    std::vector<Def> scenes_;
    Scene active_;
    std::optional<std::string> pending_;
    Listeners<const Scene&, LoadSceneMode> loaded_;
};

} // namespace eng
