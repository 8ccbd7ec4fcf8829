// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
class GameObject;
} // namespace eng

namespace screens {

// Registers the loading scene (build index 0), "Menu" (1) and "LevelComplete" (3).
void RegisterScreenScenes(eng::World& world);
// The coins panel with its Store component, hidden (scale 0, inactive); used over the menu and the game.
eng::GameObject* BuildCoinsPanel(eng::World& world, eng::GameObject* parent);
// The results screen, "LevelComplete".
void BuildResults(eng::World& world);

} // namespace screens
