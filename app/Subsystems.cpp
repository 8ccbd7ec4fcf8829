// SPDX-License-Identifier: MIT
#include "app/Subsystems.h"

#include "game/screens/ScreenScenes.h"
#include "platform/core/World.h"

namespace app {

void RegisterSubsystems(eng::World& world) {
    screens::RegisterScreenScenes(world);
}

void CreateProcessObjects(eng::World& world) {}

} // namespace app
