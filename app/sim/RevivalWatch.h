// SPDX-License-Identifier: MIT
#pragma once
// A rule of the game checked by the simulator every frame: a revived character is back in play. After a
// revival (by video or by coins) the character must stand on the platform it was put on within
// kStandWithinSeconds of game time, or the run must go on (a launch or a point), before it is lost again.
#include "platform/core/Object.h"

#include <optional>
#include <string>

namespace eng {
class SceneObject;
class World;
} // namespace eng

namespace app::sim {

class RevivalWatch {
public:
    // A revival puts the character on its platform's top, and the landing contact takes it within a frame
    // or two; during the stage shift that platform is still sinking, and the character drops after it,
    // up to about 4.2 units (0.9 s) from the highest rest to the sunk height.
    static constexpr double kStandWithinSeconds = 2.0;

    // Call after every frame of the game scene. Answers what broke the rule, on the frame it broke.
    std::optional<std::string> Observe(eng::World& w);
    // A revival still waiting for its character to stand.
    bool Waiting() const { return revivedAt_.has_value(); }

private:
    eng::ObjectId run_{}; // the Player of the run being watched; another one is another run
    bool wasDead_ = false;
    std::optional<double> revivedAt_;     // game time of the revival
    eng::Ref<eng::SceneObject> platform_; // the platform the revival put the character on
    int scoreAtRevival_ = 0;
};

} // namespace app::sim
