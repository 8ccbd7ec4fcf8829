// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
}

namespace game {

// Registers the "Game" scene (build index 2) and the gameplay classes for inspection and calls by
// name. Safe to call more than once.
void Register(eng::World& world);

} // namespace game
