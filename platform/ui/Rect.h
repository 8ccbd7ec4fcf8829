// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

namespace eng {

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates. In canvas units
// (y up) that is the bottom-left corner; in ImmediateGui pixels (y down) the top-left one.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCentre(Vector2 centre, Vector2 size) {
        return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    Vector2 size() const { return {width, height}; }
    // Edges included; an empty rectangle contains nothing.
    bool Contains(Vector2 p) const {
        return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace eng
