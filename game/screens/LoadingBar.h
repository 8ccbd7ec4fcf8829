// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// The loading screen's progress bar: fills its object's image from empty to full over `seconds` of game
// time (the loading screen's own wait), so the player sees the wait move.
class LoadingBar : public eng::Component {
    JJ_COMPONENT(LoadingBar)
public:
    JJ_FIELD(float, seconds) = 10;
    JJ_FIELD(float, elapsed) = 0;

    void OnFrame() override;
};
