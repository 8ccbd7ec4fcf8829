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
};

} // namespace eng
