// SPDX-License-Identifier: MIT
#pragma once
#include "kit/Palette.h"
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

// The screen kit every subsystem builds its UI with, in canvas units (540 x 960, origin at the centre, y
// up): panels, labels, plate buttons, round buttons, titles and cards, in the colours of kit/Palette.h.
namespace kit {

// Backdrops and dim layers reach past the reference canvas so that screens of other shapes show no bare
// edges.
inline constexpr eng::Vector2 kPastTheCanvas{2400, 2400};

// Where the screens lay out their content inside their SafeArea (reference canvas units): the bottom
// band above the banner's room is kept free for the more-games icon strip.
inline constexpr float kStripBandTop = -300;

eng::SceneObject* PanelObject(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                              eng::Vector2 size, eng::Color color, eng::Anchor anchor = eng::Anchor::Centre);
eng::Text* Label(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize = 32, eng::Color color = kWhite,
                 eng::Anchor anchor = eng::Anchor::Centre);
// A label that lets presses through to what lies under it.
eng::Text* InertLabel(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                      eng::Vector2 size, std::string text, int fontSize = 32, eng::Color color = kWhite);

// A button whose object carries `name` (what the screen handler receives): the picture `sprite` and, when
// given, `label` (a child named name + "Label") on one line in bold, shrunk to fit the plate.
eng::Button* SpriteButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                          eng::Vector2 size, std::string sprite, std::string label = {}, int fontSize = 30,
                          eng::Anchor anchor = eng::Anchor::Centre);
// The plain plate in `color` with `label`; the label's size follows the plate's height when `fontSize`
// is 0.
eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color,
                         eng::Anchor anchor = eng::Anchor::Centre, int fontSize = 0);
// The same, calling `method` of `target` by name when pressed.
eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color, eng::Component& target,
                         const char* method, eng::Arg arg = {});
// Calls `method` of `target` by name when `b` is pressed; hands `b` back.
eng::Button* Bind(eng::Button* b, eng::Component& target, const char* method, eng::Arg arg = {});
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

} // namespace kit
