// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <deque>
#include <vector>

namespace eng {
class ShapeRenderer;
class World;
} // namespace eng
class Player;

// A short trail behind the jar in flight: soft dots where it was over the last fifth of a second,
// smaller and fainter the older they are. Laid in from the launch until the jump is resolved; the dots
// catch up with the jar once it stands, so the trail ends where it landed. Looks only: it reads the
// character, it moves nothing but its own dots.
class FlightTrail : public eng::Component {
    JJ_COMPONENT(FlightTrail)
public:
    static constexpr int kDots = 8;
    static constexpr float kSpacing = 0.025f; // game seconds between dots

    JJ_FIELD(int, shownDots) = 0; // dots drawn this frame

    void OnStarted() override;
    void OnFrame() override;

    // The trail with its dots, made once per game scene.
    static FlightTrail* Build(eng::World& world);

private:
    struct Sample {
        float time;
        eng::Vector3 position;
    };
    void Hide();

    std::vector<eng::Ref<eng::ShapeRenderer>> dots_;
    eng::Ref<Player> player_;
    std::deque<Sample> samples_; // newest first
    eng::ObjectId character_;
};
