// SPDX-License-Identifier: MIT
#pragma once
// The "Game" scene built in code, split by concern: the stage (platforms, templates, death plane),
// the roster (twelve characters in the carousel strip) and the HUD with its panels. Tests, benchmarks
// and the app all build the scene through these functions.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <vector>

namespace eng {
class SceneObject;
class World;
} // namespace eng

class GameManager;
class Player;

namespace game {

inline constexpr int kGameSceneIndex = 2;
inline constexpr const char* kGameSceneName = "Game";

// Layout of the stage, in world units. Platform templates have their landing surface at their
// origin; characters have their origin half a unit above their base, so a character placed at a
// platform's height + 0.5 stands on it.
inline constexpr float kStartHeight = -1.0f;
inline constexpr eng::Vector3 kFirstTarget{1.5f, 2.2f, 0};
inline constexpr float kPlaneRest = -5.0f;
inline constexpr float kCharacterBaseOffset = 0.5f;

void BuildGameScene(eng::World& world);

// --- stage ---
struct Stage {
    eng::Ref<eng::SceneObject> startobj, firstobj, deadobj;
    std::vector<eng::Template> objs;
};
eng::Template PlatformTemplate();
eng::Template PillarTemplate();
eng::Template CubeTemplate();
eng::Template PickupEffectTemplate();
Stage BuildStage(eng::World& world);

// --- roster ---
struct CharacterLook; // shape and colour of one character, see GameRoster.cpp
inline constexpr int kRosterSize = 12;
struct Roster {
    eng::Ref<eng::SceneObject> holder;
    std::vector<eng::Ref<eng::SceneObject>> players;
    std::vector<int> prices;
};
// The strip sits so that the selected character (the one at world x 0) stands on the start platform.
Roster BuildRoster(eng::World& world);
// One bottle-like character (tag "Player"), origin half a unit above its flat base. `index` 0..11.
eng::SceneObject* BuildCharacter(eng::World& world, int index);

// --- HUD and panels ---
// Creates the HUD, pause, second-chance and coins panels, hints and background, binds the buttons
// and fills the UI fields of both components.
void BuildHud(eng::World& world, GameManager& gm, Player& player);

} // namespace game
