// SPDX-License-Identifier: MIT
#include "game/screens/KeptAcrossScenes.h"

#include "platform/core/World.h"

// Hands its own object to the world once, at creation.
void KeptAcrossScenes::OnCreated() {
    world().KeepAcrossScenes(&sceneObject());
}
