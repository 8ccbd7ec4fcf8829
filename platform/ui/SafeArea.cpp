// SPDX-License-Identifier: MIT
#include "platform/ui/SafeArea.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIService.h"

#include <algorithm>

namespace eng {

// Turns a banner height in dp into canvas units, for the reference canvas and for the current
// screen, then scales and moves content laid out for the first into the room left on the second.
float SafeArea::ReferenceInsetUnits(float dp) {
    return dp * std::min(CanvasMetrics::kReferenceWidth, CanvasMetrics::kReferenceHeight) / kDpPerShortSide;
}

float SafeArea::InsetUnits() const {
    const CanvasMetrics m = world().Get<UIService>().metrics();
    const float shortSide = static_cast<float>(std::min(m.screenWidth, m.screenHeight));
    // Goes from dp to pixels to canvas units: 50 dp on a 540-pixel short side is 75 pixels, then
    // divided by the canvas scale.
    return bottomInsetDp * shortSide / kDpPerShortSide / m.scale;
}

void SafeArea::Fit() {
    const CanvasMetrics m = world().Get<UIService>().metrics();
    const float top = CanvasMetrics::kReferenceHeight / 2;
    const float bottom = -top + ReferenceInsetUnits(bottomInsetDp);
    const float roomTop = m.visibleSize.y / 2, roomBottom = -m.visibleSize.y / 2 + InsetUnits();
    const float scale = std::clamp(
        std::min((roomTop - roomBottom) / (top - bottom), m.visibleSize.x / CanvasMetrics::kReferenceWidth),
        0.1f, 1.0f);
    // Subtracts the scaled middle of the content, which is not at its origin.
    const float y = (roomTop + roomBottom) / 2 - scale * (top + bottom) / 2;
    transform().SetLocalScale({scale, scale, 1});
    transform().SetLocalPosition({0, y, 0});
}

} // namespace eng
