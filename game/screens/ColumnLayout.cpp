// SPDX-License-Identifier: MIT
#include "game/screens/ColumnLayout.h"

#include "platform/core/Transform.h"

// Records each row's place as built when it is registered, then checks every frame whether the
// band is taken and moves the rows only if that differs from the layout last applied. Register a
// row before moving it, because its current local position and scale become the built ones.
void ColumnLayout::PlaceWithoutBand(eng::SceneObject& row, eng::Vector2 position, float scale) {
    const eng::Transform& t = row.transform();
    rows_.push_back({&row, t.localPosition(), t.localScale(), position, scale});
    laidOutForBand_.reset();
}

bool ColumnLayout::BandTaken() const {
    const eng::Transform* area = transform().parent();
    if (!area) return false;
    for (const eng::Transform* child : area->children())
        if (&child->sceneObject() != &sceneObject() && child->sceneObject().IsShown()) return true;
    return false;
}

void ColumnLayout::Apply() {
    const bool taken = BandTaken();
    // An empty optional equals neither true nor false, so the first call, and the first after a
    // row is added, lays out every row.
    if (laidOutForBand_ == taken) return;
    laidOutForBand_ = taken;
    for (const Row& row : rows_) {
        if (!row.object) continue;
        eng::Transform& t = row.object->transform();
        if (taken) {
            t.SetLocalPosition(row.builtPosition);
            t.SetLocalScale(row.builtScale);
        } else {
            t.SetLocalPosition({row.position.x, row.position.y, row.builtPosition.z});
            t.SetLocalScale({row.builtScale.x * row.scale, row.builtScale.y * row.scale, row.builtScale.z});
        }
    }
}
