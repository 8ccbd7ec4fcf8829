// SPDX-License-Identifier: MIT
#include "game/TestTrigger.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>

// When a "Player" collider leaves, Check is scheduled by name and makes the collider of `obj`
// solid; other tags are ignored, and nothing here restores the trigger.
void TestTrigger::OnTriggerEnd(eng::Collider& other) {
    if (other.sceneObject().tag != "Player") return;
    CallLater("Check", 0.15f);
}

void TestTrigger::Check() {
    MakeSolid();
}

void TestTrigger::MakeSolid() {
    if (!obj) return;
    if (auto* collider = obj->FindComponent<eng::Collider>()) collider->SetTrigger(false);
}
