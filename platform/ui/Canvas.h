// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace eng {

// Where an element sticks when the screen's aspect differs from the reference canvas. The shift is
// added once, at the element that declares it, and carries its children along; it is meant for
// elements near the top of the hierarchy (a HUD bar on the top edge, a banner gap at the bottom).
enum class Anchor { Centre, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// The mapping between the UI's canvas units and screen pixels. Layouts are authored on a reference
// canvas of 540 x 960 units, origin at the screen centre, y up. The canvas is scaled uniformly so
// the whole reference area fits the screen; on a screen of another aspect the extra room shows as
// more canvas on one axis (visibleSize), which anchored elements move into.
struct CanvasMetrics {
    static constexpr float kReferenceWidth = 540;
    static constexpr float kReferenceHeight = 960;

    int screenWidth = 540, screenHeight = 960;
    float scale = 1;                                        // pixels per canvas unit
    Vector2 visibleSize{kReferenceWidth, kReferenceHeight}; // canvas units across the screen

    static CanvasMetrics For(int screenWidth, int screenHeight);

    // Pixels have y down from the top-left corner of the screen.
    Vector2 UnitsToPixels(Vector2 units) const;
    Vector2 PixelsToUnits(Vector2 pixels) const;
    // Normalised viewport (x 0 left .. 1 right, y 0 bottom .. 1 top) to canvas units.
    Vector2 NormalisedToUnits(Vector2 normalised) const;
    // A canvas rectangle as a pixel rectangle (top-left corner, y down), as a renderer draws it.
    Rect RectToPixels(const Rect& units) const;
    // How far an element with this anchor moves from its authored place.
    Vector2 AnchorShift(Anchor anchor) const;
};

} // namespace eng
