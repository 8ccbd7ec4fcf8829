// SPDX-License-Identifier: MIT
#include "app/Subsystems.h"

#include "ads/AdsSetup.h"
#include "game/GameRegistry.h"
#include "game/screens/ScreenScenes.h"
#include "legacy/LegacySetup.h"
#include "platform/core/World.h"
#include "publisher/PublisherSetup.h"

namespace app {

// Hands the same world to each subsystem in turn; a new subsystem needs its call added here.
void RegisterSubsystems(eng::World& world) {
    game::Register(world);
    screens::RegisterScreenScenes(world);
    ads::Register(world);
    publisher::Register(world);
    legacy::Register(world);
}

// Ads come first, then the publisher; the other subsystems take no part here.
void CreateProcessObjects(eng::World& world) {
    ads::CreateProcessObjects(world);
    publisher::CreateProcessObjects(world);
}

} // namespace app
