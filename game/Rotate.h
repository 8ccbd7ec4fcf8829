// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Spins its object about the vertical axis at 100 degrees per second of game time.
class Rotate : public eng::Component {
    JJ_COMPONENT(Rotate)
public:
    static constexpr float kDegreesPerSecond = 100;

    void OnCreated() override;
    void OnFrame() override;

private:
    JJ_FIELD(eng::Vector3, angle); // the Euler angles written every frame
};
