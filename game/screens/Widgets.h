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
inline constexpr eng::Color kGold{1, 0.84f, 0.25f, 1};
inline constexpr eng::Color kCaption{0.82f, 0.85f, 0.95f, 1};

// Where the screens lay out their content inside their SafeArea (reference canvas units): the bottom
// band above the banner's room is kept free for the more-games icon strip.
inline constexpr float kStripBandTop = -300;

// A button whose object carries `name` (what the screen handler receives) and shows `label` on one
// line, shrunk to fit the plate.
eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color,
                         eng::Anchor anchor = eng::Anchor::Centre);
// A round icon button: the picture "<icon>_round" (the icon glyph drawn in code on a round plate) and,
// when given, a caption under it (a sibling named name + "Caption", not catching presses).
eng::Button* RoundButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         float diameter, const std::string& icon, std::string caption = {});
// The game's title treatment: bold gold letters over a warm drop shadow.
eng::Text* Title(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize);
// A rounded card with a soft shadow under it.
eng::SceneObject* Card(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                       eng::Vector2 size, eng::Color color);

} // namespace widgets
