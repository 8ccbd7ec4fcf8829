// SPDX-License-Identifier: MIT
#pragma once

namespace eng {
class World;
class Config;
} // namespace eng

// The legacy manager's classes, scenes and process-wide objects.
namespace legacy {

// Registers the classes by name, the Java bridge and the scenes "PushController", "MenuSample",
// "LevelSelectionSample", "UpgradeSample" and "InGameSample".
void Register(eng::World& world);
// The manager with its pages, loading overlay and bridge objects, made once and kept across scene loads;
// the sample scenes make them when they are not there yet.
// Returns the manager (the one already there, or the new one).
void CreateProcessObjects(eng::World& world);

} // namespace legacy
