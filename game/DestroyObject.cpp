// SPDX-License-Identifier: MIT
#include "game/DestroyObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

// Schedules the removal once, at creation, with the `time` held then.
void DestroyObject::OnCreated() {
    world().Destroy(&sceneObject(), time);
}
