// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

// The bonus piece of a cube: a "Player" collider entering it scores 5, leaves a copy of the pickup
// effect, plays the cube's sound and removes the piece.
class icetrigger : public eng::Component {
    JJ_COMPONENT(icetrigger)
public:
    JJ_FIELD(eng::Template, effect); // copied from the IceCube on the root of its hierarchy at creation

    void OnCreated() override;
    void OnTriggerBegin(eng::Collider& other) override;

private:
    bool taken_ = false; // a piece is consumed once, even if two contacts arrive in one step
};
