// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Base of drawn UI elements (texts and images): a colour with its alpha. Fade tweens act on this.
class Graphic : public Component {
public:
    Color color;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

} // namespace eng
