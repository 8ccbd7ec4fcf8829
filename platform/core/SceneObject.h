// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;

// A scene object: name, tag, active flag, transform, components. Owned by its World; refer to it by
// Ref<SceneObject> wherever it may be destroyed before the referrer.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Its own flag alone, whatever the parents say.
    bool shownFlag() const { return shownFlag_; }
    // Its own flag and every parent's are on (kept as the flags and the parents change).
    bool IsShown() const { return shown_; }
    // Shows or hides the object and its children: OnEnabled/OnDisabled run at once; hiding stops the
    // routines of every component below.
    void SetShown(bool shown);

    // The component starts life at once if the object is already live (OnCreated and OnEnabled now, OnStarted
    // at the next frame); in a scene or template being built, when building ends.
    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* FindComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    template <class T> T* FindComponentInChildren(bool includeInactive = false) const;
    Component* FindComponentByName(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SetParent(SceneObject* parent, bool worldPositionStays = true) {
        transform_.SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
    }
    SceneObject* parent() const;
    // The child of that name directly below this object, or null.
    SceneObject* Child(std::string_view childName) const;

    bool surviveSceneLoads = false;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void RemoveDestroyedComponents();
    void PropagateShown(bool wasActive);
    // Recomputes shown_ from the flags and the parent, and below where it changed.
    void RefreshShown();

    World& world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t seq_ = 0; // creation order in the World
    size_t index_ = 0; // slot in the World's object list
    bool shownFlag_ = true;
    bool shown_ = true;
    bool live_ = false;   // creation has finished; components get callbacks
    bool doomed_ = false; // collected for destruction at the end of this frame
};

template <class T> T* SceneObject::FindComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsShown()) return nullptr;
    if (auto* t = FindComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->sceneObject().FindComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

} // namespace eng
