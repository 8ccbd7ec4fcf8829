// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace eng {

// Derives one uniform scale from the screen size and converts between pixels, canvas units and
// viewport fractions with it. For has to fill scale and visibleSize together, since the
// conversions and AnchorShift rely on them agreeing.
CanvasMetrics CanvasMetrics::For(int screenWidth, int screenHeight) {
    CanvasMetrics m;
    // A size of zero or less counts as 1, which keeps scale positive for the divisions below and
    // in PixelsToUnits.
    m.screenWidth = std::max(1, screenWidth);
    m.screenHeight = std::max(1, screenHeight);
    const float w = static_cast<float>(m.screenWidth), h = static_cast<float>(m.screenHeight);
    // The tighter axis decides: 1080 x 2400 gives min(2, 2.5) = 2, so 540 x 1200 units are
    // visible.
    m.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    m.visibleSize = {w / m.scale, h / m.scale};
    return m;
}

Vector2 CanvasMetrics::UnitsToPixels(Vector2 u) const {
    return {static_cast<float>(screenWidth) / 2 + u.x * scale,
            static_cast<float>(screenHeight) / 2 - u.y * scale};
}

Vector2 CanvasMetrics::PixelsToUnits(Vector2 p) const {
    return {(p.x - static_cast<float>(screenWidth) / 2) / scale,
            (static_cast<float>(screenHeight) / 2 - p.y) / scale};
}

Vector2 CanvasMetrics::NormalisedToUnits(Vector2 n) const {
    return {(n.x - 0.5f) * visibleSize.x, (n.y - 0.5f) * visibleSize.y};
}

Rect CanvasMetrics::RectToPixels(const Rect& u) const {
    // Units have y up and pixels y down, so the top edge is yMax.
    Vector2 topLeft = UnitsToPixels({u.xMin(), u.yMax()});
    return {topLeft.x, topLeft.y, u.width * scale, u.height * scale};
}

Vector2 CanvasMetrics::AnchorShift(Anchor anchor) const {
    int h = 0, v = 0;
    switch (anchor) {
    case Anchor::Centre:
        break;
    case Anchor::Top:
        v = 1;
        break;
    case Anchor::Bottom:
        v = -1;
        break;
    case Anchor::Left:
        h = -1;
        break;
    case Anchor::Right:
        h = 1;
        break;
    case Anchor::TopLeft:
        h = -1, v = 1;
        break;
    case Anchor::TopRight:
        h = 1, v = 1;
        break;
    case Anchor::BottomLeft:
        h = -1, v = -1;
        break;
    case Anchor::BottomRight:
        h = 1, v = -1;
        break;
    }
    // Half the extra room lies on each side: with 1200 units visible, Top shifts by (1200 - 960) /
    // 2 = 120.
    return {static_cast<float>(h) * (visibleSize.x - kReferenceWidth) / 2,
            static_cast<float>(v) * (visibleSize.y - kReferenceHeight) / 2};
}

} // namespace eng
