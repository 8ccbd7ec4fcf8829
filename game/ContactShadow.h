// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// The soft dark disc under the selected character on the surface below it: it shrinks and fades as the
// character rises, and goes when nothing is under it. Looks only; it reads the stage, it changes none.
class ContactShadow : public eng::Component {
    JJ_COMPONENT(ContactShadow)
public:
    void OnFrame() override;
    void OnStarted() override { OnFrame(); }
};
