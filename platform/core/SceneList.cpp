// SPDX-License-Identifier: MIT
#include "platform/core/SceneList.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace eng {

// Stores scene definitions by name and holds at most one pending load. A request checks that the
// scene is known and records its name; TakeRequest hands that name over and clears it.
// NotifyLoaded passes on whatever scene is active, so SetActive has to come before it.
void SceneList::Register(std::string name, int buildIndex, SceneBuilder builder) {
    // Registering a name again replaces the old definition and moves it to the end of the
    // registration order.
    std::erase_if(scenes_, [&](const Def& d) { return d.name == name; });
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneList::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

std::vector<std::string> SceneList::Names() const {
    std::vector<const Def*> order;
    for (const Def& d : scenes_)
        order.push_back(&d);
    // Unlisted scenes compare equal, so the stable sort keeps their order: A(-1), B(1), C(0),
    // D(-1) gives C, B, A, D.
    std::stable_sort(order.begin(), order.end(), [](const Def* a, const Def* b) {
        const bool aBuilt = a->buildIndex >= 0, bBuilt = b->buildIndex >= 0;
        if (aBuilt != bBuilt) return aBuilt;
        return aBuilt && a->buildIndex < b->buildIndex;
    });
    std::vector<std::string> names;
    for (const Def* d : order)
        names.push_back(d->name);
    return names;
}

const SceneList::Def* SceneList::Find(std::string_view name) const {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Def& d) { return d.name == name; });
    return it == scenes_.end() ? nullptr : &*it;
}

const SceneList::Def* SceneList::AtIndex(int buildIndex) const {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const Def& d) { return d.buildIndex == buildIndex; });
    return it == scenes_.end() ? nullptr : &*it;
}

void SceneList::SetBuildOrder(const std::vector<std::string>& names) {
    for (auto& d : scenes_) {
        auto it = std::find(names.begin(), names.end(), d.name);
        // A name listed twice takes its first position. An unregistered name still uses up its
        // position, leaving a gap in the indices.
        d.buildIndex = it == names.end() ? -1 : static_cast<int>(it - names.begin());
        // The active scene holds its own copy of the index, so it must follow.
        if (d.name == active_.name) active_.buildIndex = d.buildIndex;
    }
}

void SceneList::Request(std::string_view name) {
    if (!Has(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered. Register it with "
                   "World::RegisterScene first.");
        return;
    }
    pending_ = std::string(name);
}

void SceneList::Request(int buildIndex) {
    // Negative indices are refused before the lookup, because AtIndex(-1) would match a scene that
    // loads by name only.
    if (const Def* d = buildIndex >= 0 ? AtIndex(buildIndex) : nullptr) {
        pending_ = d->name;
        return;
    }
    Log::Error("Cannot load scene: invalid scene build index " + std::to_string(buildIndex) + ".");
}

std::optional<std::string> SceneList::TakeRequest() {
    return std::exchange(pending_, std::nullopt);
}

Subscription SceneList::OnLoaded(LoadedFn fn) {
    return loaded_.Subscribe(std::move(fn));
}

void SceneList::NotifyLoaded() {
    loaded_.Invoke(active_, LoadSceneMode::Single);
}

} // namespace eng
