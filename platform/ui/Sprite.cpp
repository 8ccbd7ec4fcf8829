// SPDX-License-Identifier: MIT
#include "platform/ui/Sprite.h"

#include "platform/net/ImageDecode.h"

#include <nlohmann/json.hpp>

namespace eng {

// Turns sprites into JSON: a bare name, or an object of details that tests pixels before reading
// the size, since pixels may be null.
void to_json(nlohmann::json& j, const Sprite& s) {
    j = s.name;
}

void to_json(nlohmann::json& j, const SpriteDetails& d) {
    const Sprite& s = d.sprite;
    j = {{"name", s.name},
         {"width", s.pixels ? s.pixels->width : 0},
         {"height", s.pixels ? s.pixels->height : 0},
         {"pivot", s.pivot},
         {"pixelsPerUnit", s.pixelsPerUnit}};
}

} // namespace eng
