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

// A line (or lines, split at '\n') of text inside the element's rectangle. fontSize is in canvas units.
class Text : public Graphic {
    JJ_COMPONENT(Text)
public:
    Text() = default;
    explicit Text(std::string content, int size = 32) : text(std::move(content)), fontSize(size) {}

    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // Inspected as:
    JJ_READ("text", self.text);
    JJ_READ("fontSize", self.fontSize);
    JJ_READ("alignment", static_cast<int>(self.alignment));
};

} // namespace eng
