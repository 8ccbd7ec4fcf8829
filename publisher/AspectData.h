// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Record.h"

// One placement rule: for a camera aspect ratio (width / height) in [range.x, range.y], both inclusive,
// `objToPlace` gets the local position `pos`.
struct AspectData {
    eng::Vector2 range;
    eng::Ref<eng::SceneObject> objToPlace;
    eng::Vector3 pos;
};
JJ_RECORD_FIELDS(AspectData, range, objToPlace, pos)
