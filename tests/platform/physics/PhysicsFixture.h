// SPDX-License-Identifier: MIT
// Scene pieces shared by the physics tests.
#pragma once
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace eng;

// One line per callback: "CollisionEnter other=<name> tag=<tag>" and the like.
class ContactRecorder : public Component {
    JJ_COMPONENT(ContactRecorder)
public:
    std::vector<std::string> log;
    Collision lastEnter;                      // pointers valid only while the other side lives
    std::string lastOtherName;                // of the last event of any kind
    std::vector<std::string> colliderObjects; // per collision event: the other collider's own object
    std::function<void(ContactRecorder&, SceneObject& other)> onEnter; // runs inside the callback

    // The space after the kind makes this match a whole word: Count("Trigger") is 0 even when the
    // log holds "TriggerEnter other=...". rfind from position 0 tests only the start of the line.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(kind + " ", 0) == 0) ++n;
        return n;
    }
    // The event is stored and logged before onEnter runs, so the hook already sees it.
    // c.sceneObject and the collider's own object can differ: for a collider on a child of a body,
    // the log names the body's object and colliderObjects names the child.
    void OnContactBegin(const Collision& c) override {
        lastEnter = c;
        colliderObjects.push_back(c.collider->sceneObject().name);
        Record("CollisionEnter", *c.sceneObject);
        if (onEnter) onEnter(*this, *c.sceneObject);
    }
    // Leaves lastEnter as it was and does not run onEnter.
    void OnContactEnd(const Collision& c) override {
        colliderObjects.push_back(c.collider->sceneObject().name);
        Record("CollisionExit", *c.sceneObject);
    }
    // Shares onEnter with collisions but adds nothing to colliderObjects, so that list stays one
    // entry per collision event.
    void OnTriggerBegin(Collider& other) override {
        Record("TriggerEnter", other.sceneObject());
        if (onEnter) onEnter(*this, other.sceneObject());
    }
    void OnTriggerEnd(Collider& other) override { Record("TriggerExit", other.sceneObject()); }

private:
    // Copies name and tag into strings, so the log can still be read once the other object is
    // gone.
    void Record(const std::string& kind, SceneObject& other) {
        lastOtherName = other.name;
        log.push_back(kind + " other=" + other.name + " tag=" + other.tag);
    }
};

// Static because it has a collider and no Body; adding a Body later makes it move.
inline SceneObject* StaticBox(World& world, const std::string& name, Vector3 position, Vector3 size) {
    SceneObject* go = world.CreateObject(name);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>(size);
    return go;
}

inline SceneObject* DynamicBox(World& world, const std::string& name, Vector3 position,
                               Vector3 size = Vector3::One()) {
    SceneObject* go = StaticBox(world, name, position, size);
    go->AddComponent<Body>();
    return go;
}

inline void Frames(World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.Frame();
}

// Dereferences without a check, so the object must have a Body.
inline Body& BodyOf(SceneObject* go) {
    return *go->FindComponent<Body>();
}
inline float Y(SceneObject* go) {
    return go->transform().position().y;
}

} // namespace physics_test
