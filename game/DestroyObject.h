// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Destroys its own object `time` seconds (game clock) after it is created.
class DestroyObject : public eng::Component {
    JJ_COMPONENT(DestroyObject)
public:
    DestroyObject() = default;
    explicit DestroyObject(float seconds) : time(seconds) {}
    JJ_FIELD(float, time) = 1;

    void OnCreated() override;
};
