// SPDX-License-Identifier: MIT
#include "platform/ui/UIFactory.h"

#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

namespace eng {

SceneObject* CreateUIObject(World& world, std::string name, SceneObject* parent, Vector2 position,
                            Vector2 size, Anchor anchor) {
    SceneObject* o = world.CreateObject(std::move(name));
    // Local values kept: a parent that is scaled to 0 (a closed panel) must not squash the child.
    if (parent) o->SetParent(parent, false);
    o->transform().SetLocalPosition({position.x, position.y, 0});
    o->AddComponent<UiRect>(size, anchor);
    return o;
}

} // namespace eng
