// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace eng {

class SceneObject;
class World;

// A new UI object with its UiRect: centred at `position` (canvas units, relative to the
// parent's centre) with `size`. The parent may be null (a root element). Add Text, Image, Panel or
// Button to it afterwards.
SceneObject* CreateUIObject(World& world, std::string name, SceneObject* parent, Vector2 position,
                            Vector2 size, Anchor anchor = Anchor::Centre);

} // namespace eng
