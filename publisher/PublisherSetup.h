// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
}

// The publisher services' classes, scenes additions and process-wide objects.
namespace publisher {

// Adds the classes by name and the share sheet, and puts the more-games strip on the menu and results
// screens (and the placement rules on the menu) whenever those scenes load.
void Register(eng::World& world);
// The process-wide objects, made at start and kept across scene loads: settings, bridge, in-house adverts,
// ad switch controller, games catalogue, promotion UI and share rewards, with their installation settings.
void CreateProcessObjects(eng::World& world);

} // namespace publisher
