// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

namespace eng {

// The layout of a UI element. Its centre is its object's local position (x, y) in canvas units,
// relative to its parent's centre; its size is `size` in canvas units. Going down the parent chain,
// positions add and local scales multiply (a child's offset is scaled by its parents, its size by
// its parents and itself). Rotation plays no part in UI layout. See UIService for the full rules.
class UiRect : public Component {
    JJ_COMPONENT(UiRect)
public:
    UiRect() = default;
    explicit UiRect(Vector2 elementSize, Anchor elementAnchor = Anchor::Centre)
        : size(elementSize), anchor(elementAnchor) {}

    Vector2 size{100, 100};
    Anchor anchor = Anchor::Centre;
    // Read on root elements only: roots draw in ascending order of it, then by creation (overlays
    // that outlive scene loads, like toasts, set it above 0 to stay over later scenes' UI).
    int sortingOrder = 0;

    // Inspected as:
    JJ_READ("size", Vector2{self.size.x, self.size.y});
    JJ_READ("anchor", static_cast<int>(self.anchor));
    JJ_READ("sortingOrder", self.sortingOrder);
};

} // namespace eng
