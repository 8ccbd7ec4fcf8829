// SPDX-License-Identifier: MIT
#include "platform/core/SceneObject.h"

#include "platform/core/ObjectPath.h"
#include "platform/core/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

// Implements an object's place in the hierarchy, its component list and its visibility. Each
// object caches whether it and all its ancestors are shown. SetShown first refreshes that cache
// through the subtree and only then runs the component callbacks, so the callbacks see the final
// state. Components attached to a live, shown object get their callbacks at once.
SceneObject::SceneObject(World& world, std::string n)
    : name(std::move(n)), world_(world), transform_(*this, world.transformStamps_) {}

SceneObject::~SceneObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
    transform_.SetParent(nullptr, false);
    // Walks a copy, as detaching a child alters the list being read.
    for (Transform* child : std::vector<Transform*>(transform_.children()))
        child->SetParent(nullptr, false);
}

void SceneObject::RefreshShown() {
    const SceneObject* up = parent();
    const bool shown = shownFlag_ && (!up || up->shown_);
    // Children depend on this object only through shown_, so an unchanged value ends the walk
    // here.
    if (shown == shown_) return;
    shown_ = shown;
    for (Transform* child : transform_.children())
        child->sceneObject().RefreshShown();
}

// Writes a component as the path of the object it sits on. A null pointer fails both casts and
// becomes JSON null.
void WritePathOrNull(nlohmann::json& out, const Object* o) {
    if (auto* obj = dynamic_cast<const SceneObject*>(o))
        out = PathOf(*obj);
    else if (auto* c = dynamic_cast<const Component*>(o))
        out = PathOf(c->sceneObject());
    else
        out = nullptr;
}

void WritePathOrNull(nlohmann::json& out, ObjectId id) {
    WritePathOrNull(out, Object::Lookup(id));
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->sceneObject() : nullptr;
}

SceneObject* SceneObject::Child(std::string_view childName) const {
    for (Transform* c : transform_.children())
        if (c->sceneObject().name == childName && !c->sceneObject().IsDestroying()) return &c->sceneObject();
    return nullptr;
}

Component* SceneObject::FindComponentByName(std::string_view className) const {
    for (auto& c : components_)
        if (c->ClassName() == className && !c->IsDestroying()) return c.get();
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set and the component listed in the world before any callback can run.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    world_.ListComponent(ref);
    if (live_ && IsShown()) {
        world_.CallOnCreated(ref);
        if (ref.enabled_) world_.EnableComponent(ref);
    }
}

void SceneObject::RemoveDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroying(); });
}

void SceneObject::SetShown(bool shown) {
    if (shownFlag_ == shown) return;
    bool was = shown_;
    shownFlag_ = shown;
    RefreshShown();
    // Under a hidden parent, switching the own flag leaves shown_ as it was, so no callbacks run.
    if (live_ && was != shown_) PropagateShown(was);
}

void SceneObject::PropagateShown(bool wasActive) {
    // Children whose own flag is off were inactive before and stay so.
    if (!shownFlag_ && !wasActive) return;
    if (!wasActive) {
        // Indexed, because a callback may add components and reallocate the vector; the components
        // themselves stay where they are on the heap.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            world_.CallOnCreated(c);
            if (c.enabled_) world_.EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            world_.DisableComponent(*components_[i]);
            world_.routines().StopOwnedBy(*components_[i]);
        }
    }
    // A copy again, as callbacks may change the child list. A child whose own flag is off is
    // skipped with its whole subtree, since it was hidden before and remains so.
    for (Transform* child : std::vector<Transform*>(transform_.children())) {
        SceneObject& g = child->sceneObject();
        if (g.shownFlag_ && g.live_) g.PropagateShown(wasActive);
    }
}

} // namespace eng
