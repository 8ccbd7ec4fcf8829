// SPDX-License-Identifier: MIT
#pragma once
#include "app/devwindow/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <string>

namespace app {

// The inspector: the scene tree (every object with its children, hidden ones greyed) with a filter on
// object and component names; the selected object's active flag, transform and components, each
// folding open to its fields by the names `inspect` answers with, and its class-wide fields beside.
// Numbers, booleans and texts are edited in place, through the class's own description, and take
// effect at once. The selection is outlined on the stage.
class Inspector {
public:
    explicit Inspector(WidgetMap& widgets) : widgets_(widgets) {}
    void Build(eng::World& world);
    // Outlines the selection over the game (the stage's solid or the UI element's rectangle).
    void DrawOutline(eng::World& world, ImDrawList& drawList) const;

    void Select(eng::SceneObject* object) { selected_ = object; }
    eng::SceneObject* selected() const { return selected_.Get(); }
    std::string filter;

private:
    bool Matches(const eng::SceneObject& o) const;
    bool SubtreeMatches(const eng::SceneObject& o) const;
    void TreeNode(eng::SceneObject& o);
    void Details(eng::World& world, eng::SceneObject& o);
    void ComponentFields(eng::World& world, eng::Component& c, size_t index);

    WidgetMap& widgets_;
    eng::Ref<eng::SceneObject> selected_;
};

} // namespace app
