// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Base of drawn UI elements (texts, images, panels): a colour with its alpha. Fade tweens act on this.
// The element's place and size come from the UiRect on the same object.
class Graphic : public Component {
    JJ_COMPONENT(Graphic)
public:
    Color color;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Whether a press on it is caught here (and so does not reach UI below it). A text label inside
    // a button that catches a press passes it to the button.
    bool raycastTarget = true;

    // Inspected as:
    JJ_READ("color", self.color);
    JJ_READ("raycastTarget", self.raycastTarget);
};

} // namespace eng
