// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// The landing contact of a platform: when a "Player" body starts touching this object's collider it
// plays the landing sound and attaches the character to this object, so it rides the platform down.
class NewBehaviourScript : public eng::Component {
    JJ_COMPONENT(NewBehaviourScript)
public:
    void OnContactBegin(const eng::Collision& collision) override;
};
