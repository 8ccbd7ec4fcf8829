// SPDX-License-Identifier: MIT
#include "game/screens/DontDestroy.h"

#include "platform/core/World.h"

// Registers its object with the world once, at creation.
void DontDestroy::OnCreated() {
    world().KeepAcrossScenes(&sceneObject());
}
