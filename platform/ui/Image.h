// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace eng {

// How a partly filled image is cut: Horizontal fills from the left edge, Vertical from the bottom,
// Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain coloured rectangle without one) drawn over the element's rectangle, tinted by
// `color`. fillAmount 1 shows the whole picture, 0 none of it; values outside 0..1 count as the bound.
class Image : public Graphic {
    JJ_COMPONENT(Image)
public:
    Image() = default;
    explicit Image(Sprite picture) : sprite(std::move(picture)) {}

    Sprite sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Fit the picture inside the rectangle keeping its width to height ratio.
    bool preserveAspect = false;

    float ClampedFill() const { return Mathf::Clamp01(fillAmount); }

    // Inspected as:
    JJ_READ("sprite", self.sprite.name);
    JJ_READ("fillAmount", self.fillAmount);
    JJ_READ("fillMethod", static_cast<int>(self.fillMethod));
    JJ_READ("preserveAspect", self.preserveAspect);
};

} // namespace eng
