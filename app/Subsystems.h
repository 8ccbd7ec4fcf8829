// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
}

namespace app {

// Registers the scenes, inspectable classes and installation settings of the four subsystems.
void RegisterSubsystems(eng::World& world);
// Creates the objects that live for the whole process (the ad stack, publisher services).
void CreateProcessObjects(eng::World& world);

} // namespace app
