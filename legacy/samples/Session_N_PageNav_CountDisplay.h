// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Shows the manager's start count in its object's text, half a second after start.
class Session_N_PageNav_CountDisplay : public eng::Component {
    JJ_COMPONENT(Session_N_PageNav_CountDisplay)
public:
    JJ_FIELD(bool, isSessionNavteCount) = false;

    void OnStarted() override { CallLater("SetNavigationCountDisplay", 0.5f); }
    JJ_METHOD(void, SetNavigationCountDisplay)();
};
