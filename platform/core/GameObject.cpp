// SPDX-License-Identifier: MIT
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

#include <algorithm>

namespace eng {

// A scene object owns its components and has a transform that links it to a parent and children.
// It counts as active only when its own flag and those of all its ancestors are on. SetActive
// compares that combined state before and after the flag changes, and on a live object
// PropagateActive carries a real change down the tree, with World awaking, enabling or disabling
// the components. Attach gives a component added later the same treatment at once.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
    transform_.SetParent(nullptr, false);
    // Walks a copy, so children leaving the list during the loop cannot upset the iteration.
    for (Transform* child : std::vector<Transform*>(transform_.children())) child->SetParent(nullptr, false);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

GameObject* GameObject::Child(std::string_view childName) const {
    for (Transform* c : transform_.children())
        if (c->gameObject().name == childName && !c->gameObject().IsDestroying()) return &c->gameObject();
    return nullptr;
}

Component* GameObject::GetComponentByName(std::string_view className) const {
    for (auto& c : components_)
        if (c->ClassName() == className && !c->IsDestroying()) return c.get();
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    // On an object that is not live or not active the component is only stored; PropagateActive
    // awakes it when a live object becomes active.
    if (live_ && activeInHierarchy()) {
        world_.AwakeComponent(ref);
        if (ref.enabled_) world_.EnableComponent(ref);
    }
}

void GameObject::RemoveDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroying(); });
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the combined state is false both before and after, so only the flag
    // changes and no component is called.
    if (live_ && was != activeInHierarchy()) PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    // Children whose own flag is off were inactive before and stay so.
    if (!activeSelf_ && !wasActive) return;
    if (!wasActive) {
        // Indexed, with the size read again on each pass: a component that attaches another one
        // while awaking may reallocate the vector, which would break iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            world_.AwakeComponent(c);
            if (c.enabled_) world_.EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            world_.DisableComponent(*components_[i]);
            // Routines are ended here, not paused: the activating branch above does not start them
            // again.
            world_.routines().StopOwnedBy(*components_[i]);
        }
    }
    for (Transform* child : std::vector<Transform*>(transform_.children())) {
        GameObject& g = child->gameObject();
        if (g.activeSelf_ && g.live_) g.PropagateActive(wasActive);
    }
}

} // namespace eng
