// SPDX-License-Identifier: MIT
// Internal to the window module: the drawing passes the Renderer runs in order.
#pragma once
#include "platform/render/AdScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiService.h"
#include "platform/ui/UIService.h"

#include <cstddef>
#include <vector>

namespace eng {
class Button;
class World;
} // namespace eng

namespace eng::detail {

class Painter;

// Retained UI elements in the given order; `pressed` gets the pressed look.
void DrawUiItems(Painter& p, const std::vector<UIDrawItem>& items, const CanvasMetrics& m,
                 const Button* pressed);
// Immediate-mode buttons; their rectangles are already in pixels.
void DrawGuiButtons(Painter& p, const std::vector<GuiButtonRecord>& buttons, const CanvasMetrics& m);
void DrawAdScreen(Painter& p, const AdScreenState& ads, const CanvasMetrics& m);

} // namespace eng::detail
