// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui/Graphic.h"

#include <string>

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line (or lines, split at '\n') of text inside the element's rectangle. fontSize is in canvas units:
// the size the text is drawn at when it fits; a text that does not fit shrinks until it does (FitText),
// it never spills out of its rectangle. With `wrap` words go onto further lines to fit the width
// first; without it each line stays one line (a button's label) and only shrinks.
class Text : public Graphic {
    JJ_COMPONENT(Text)
public:
    Text() = default;
    explicit Text(std::string content, int size = 32) : text(std::move(content)), fontSize(size) {}

    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    Color shadow{0, 0, 0, 0}; // a drop shadow under the glyphs when its alpha is above 0

    // Inspected as:
    JJ_READ("text", self.text);
    JJ_READ("fontSize", self.fontSize);
    JJ_READ("alignment", static_cast<int>(self.alignment));
    JJ_READ("wrap", self.wrap);
};

} // namespace eng
