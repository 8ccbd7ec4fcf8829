// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

struct ImageRGBA; // platform/net/ImageDecode.h

// A picture an image shows. Built-in art is named only ("coin", "sound_on"); the renderer draws
// it from its own table by name. A downloaded picture also carries its pixels, shared and never
// changed after creation, so copies are cheap. An empty sprite (no name, no pixels) draws nothing
// but the image's colour.
struct Sprite {
    std::string name;
    std::shared_ptr<const ImageRGBA> pixels; // may be null
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    Sprite() = default;
    Sprite(std::string spriteName) : name(std::move(spriteName)) {}
    Sprite(const char* spriteName) : name(spriteName) {}
    Sprite(std::string spriteName, std::shared_ptr<const ImageRGBA> picture)
        : name(std::move(spriteName)), pixels(std::move(picture)) {}

    explicit operator bool() const { return !name.empty() || pixels != nullptr; }
    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.name == b.name && a.pixels == b.pixels;
    }
    // Inspected as its name.
    friend void to_json(nlohmann::json& j, const Sprite& s);
};

// A sprite answered in full: {"name", "width", "height" (of its pixels, 0 for built-in art), "pivot",
// "pixelsPerUnit"}.
struct SpriteDetails {
    Sprite sprite;
    friend void to_json(nlohmann::json& j, const SpriteDetails& d);
};

} // namespace eng
