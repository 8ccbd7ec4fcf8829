// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

namespace eng {

// Marks a UI object as the scene's background: it and its children are drawn behind the 3D stage
// (after the camera's clear colour) instead of over it, as a full-screen backdrop picture needs. It
// stays an ordinary UI element for layout and hit testing.
class StageBackground : public Component {
    JJ_COMPONENT(StageBackground)
};

} // namespace eng
