// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng {
class SceneObject;
class World;
} // namespace eng

// A small burst of sparks thrown out from its object, falling and fading; the object goes when they
// have. Looks only: no physics, no random numbers (the game's own sequence stays as it is).
class Burst : public eng::Component {
    JJ_COMPONENT(Burst)
public:
    JJ_FIELD(float, lifetime) = 0.7f;
    JJ_FIELD(float, elapsed) = 0;

    void OnFrame() override;

    // A burst of `count` sparks of `colour` at `position` (world units), thrown up and out at about
    // `speed` units per second.
    static eng::SceneObject* Spawn(eng::World& world, const char* name, eng::Vector3 position,
                                   eng::Color colour, int count, float speed);

private:
    std::vector<eng::Ref<eng::SceneObject>> sparks_;
    std::vector<eng::Vector3> velocities_;
    eng::Color colour_;
};

namespace game {
// The dust of a landing, at the base of the character.
void LandingBurst(eng::World& world, eng::Vector3 base);
} // namespace game
