// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

#include <string>

namespace eng {
class World;
class SceneObject;
} // namespace eng

// Small builders for the screens' UI, in canvas units (540 x 960, origin at the centre, y up).
namespace widgets {

eng::SceneObject* PanelObject(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                              eng::Vector2 size, eng::Color color, eng::Anchor anchor = eng::Anchor::Centre);
eng::Text* Label(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize = 32, eng::Color color = {1, 1, 1, 1},
                 eng::Anchor anchor = eng::Anchor::Centre);
// A button whose object carries `name` (what the screen handler receives) and shows `label`.
eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color,
                         eng::Anchor anchor = eng::Anchor::Centre);

} // namespace widgets
