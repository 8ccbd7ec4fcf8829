// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui/Graphic.h"

namespace eng {

// A plain rectangle of colour: a backdrop for a group of elements. Being a raycast target by
// default, a shown panel keeps presses from reaching the UI behind it (modal panels rely on this).
class Panel : public Graphic {
    JJ_COMPONENT(Panel)
public:
    Panel() = default;
    explicit Panel(Color c) { color = c; }

    float cornerRadius = 0; // canvas units; 0: square corners
    bool shadow = false;    // a soft shadow under it (cards over a screen)
};

} // namespace eng
