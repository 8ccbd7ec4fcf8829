// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Switches to full-screen mode 1 s after the first start ever; later starts change nothing.
class FullScreenController : public eng::Component {
    JJ_COMPONENT(FullScreenController)
public:
    void OnCreated() override;
    JJ_METHOD(void, ShowFullScreen)();
};
