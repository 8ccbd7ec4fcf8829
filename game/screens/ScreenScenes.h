// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
class SceneObject;
} // namespace eng

namespace screens {

// Registers the loading scene (build index 0), "Menu" (1) and "LevelComplete" (3).
void RegisterScreenScenes(eng::World& world);
// The coins panel with its Store component, hidden (scale 0, inactive); used over the menu and the game.
eng::SceneObject* BuildCoinsPanel(eng::World& world, eng::SceneObject* parent);
// The results screen, "LevelComplete".
void BuildResults(eng::World& world);

} // namespace screens
