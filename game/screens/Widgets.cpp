// SPDX-License-Identifier: MIT
#include "game/screens/Widgets.h"

#include "platform/core/World.h"
#include "platform/ui/UIFactory.h"

namespace widgets {

// Builds panels, labels and tinted buttons as UI objects placed under a given parent. Each builder
// creates the object first, then adds its components, and returns the part a caller goes on to
// adjust. NamedButton reuses Label for its text, which becomes a child of the plate.
eng::SceneObject* PanelObject(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                              eng::Vector2 size, eng::Color color, eng::Anchor anchor) {
    eng::SceneObject* o = eng::CreateUIObject(w, std::move(name), parent, pos, size, anchor);
    o->AddComponent<eng::Panel>(color);
    return o;
}

eng::Text* Label(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize, eng::Color color, eng::Anchor anchor) {
    eng::SceneObject* o = eng::CreateUIObject(w, std::move(name), parent, pos, size, anchor);
    auto* t = o->AddComponent<eng::Text>(std::move(text), fontSize);
    t->color = color;
    return t;
}

eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color, eng::Anchor anchor) {
    // The name is copied, not moved, because the label's name is made from it below.
    eng::SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size, anchor);
    auto* img = o->AddComponent<eng::Image>(eng::Sprite("button"));
    img->color = color;
    auto* b = o->AddComponent<eng::Button>();
    // The font size follows the plate's height, truncated: 84 units high gives 37.
    Label(w, name + "Label", o, {0, 0}, size, std::move(label), static_cast<int>(size.y * 0.45f));
    return b;
}

} // namespace widgets
