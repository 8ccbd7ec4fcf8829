// SPDX-License-Identifier: MIT
#include "platform/render/ShapeRenderer.h"

namespace eng {

// Maps each shape kind to the fixed name that ShapeRenderer's inspected "shape" value shows; a
// value outside the enum matches no case and gives "?".
const char* ShapeKindName(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Box:
        return "Box";
    case ShapeKind::Cylinder:
        return "Cylinder";
    case ShapeKind::Capsule:
        return "Capsule";
    case ShapeKind::Bottle:
        return "Bottle";
    case ShapeKind::Sphere:
        return "Sphere";
    case ShapeKind::Plane:
        return "Plane";
    case ShapeKind::Disc:
        return "Disc";
    }
    return "?";
}

} // namespace eng
