// SPDX-License-Identifier: MIT
#include "game/screens/ScreenUtil.h"

namespace screens {
// Walks from the object up through its parents, since a zero x or y scale on one of them flattens
// everything below it; null counts as not shown.
bool IsShown(const eng::SceneObject* o) {
    if (!o || !o->IsShown()) return false;
    for (const eng::Transform* t = &o->transform(); t; t = t->parent()) {
        eng::Vector3 s = t->localScale();
        if (s.x == 0 || s.y == 0) return false;
    }
    return true;
}
} // namespace screens
