// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// The solids the stage is drawn with. Every shape stands upright along its local y axis and fills
// the box `size` (local units, centred on the object plus `offset`):
// - Box: the box itself.
// - Cylinder: an upright cylinder, diameters size.x and size.z, height size.y.
// - Capsule: a cylinder with round ends; the ends' radius is half the smaller of size.x and size.z.
// - Bottle: a cylinder body with rounded shoulders and a narrow neck (the game's character).
// - Sphere: an ellipsoid with those diameters (a ball when they are equal).
// - Plane: a flat rectangle size.x by size.z in the local x-z plane, seen from both sides; size.y
//   does not count.
// - Disc: a flat ellipse size.x by size.z in the local x-z plane, seen from above only and drawn among
//   the solids (a contact shadow lying on a platform's top); size.y does not count.
enum class ShapeKind { Box, Cylinder, Capsule, Bottle, Sphere, Plane, Disc };

const char* ShapeKindName(ShapeKind kind);

// Draws its object as a flat-shaded solid on the 3D stage: the object's world position and rotation
// place it, and its world scale (lossyScale) multiplies `size`, so tweens of the scale show. Drawn
// while the component is enabled, `visible` is set and the object is shown.
class ShapeRenderer : public Component {
    JJ_COMPONENT(ShapeRenderer)
public:
    ShapeRenderer() = default;
    explicit ShapeRenderer(ShapeKind kind, Color c = {}, Vector3 dimensions = Vector3::One())
        : shape(kind), size(dimensions), color(c) {}

    ShapeKind shape = ShapeKind::Box;
    Vector3 size = Vector3::One();
    Vector3 offset; // local units, before the object's scale
    Color color;    // alpha below 1 blends with what is behind
    bool visible = true;

    // Inspected as:
    JJ_READ("shape", ShapeKindName(self.shape));
    JJ_READ("size", self.size);
    JJ_READ("offset", self.offset);
    JJ_READ("color", self.color);
    JJ_READ("visible", self.visible);
};

} // namespace eng
