// SPDX-License-Identifier: MIT
#include "platform/core/SceneObject.h"
#include "platform/net/ImageDecode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/Passes.h"
#include "platform/window/detail/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::detail {
namespace {

// The tints a button's picture takes in its states (as a phone UI toolkit's defaults).
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
// Half alpha sets a disabled button apart from a pressed one, which has the same grey.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Alpha is not looked at, so a half-faded white image still counts as untinted and takes its art's
// colour, faded.
bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// Boundary of `r` in the direction `degrees` clockwise from straight up, seen from its centre.
Vector2 EdgePoint(const Rect& r, float degrees) {
    const float a = degrees * kDeg2Rad;
    const float dx = std::sin(a), dy = -std::cos(a);
    const float hw = r.width / 2, hh = r.height / 2;
    const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                             std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    return {r.center().x + dx * t, r.center().y + dy * t};
}

// The filled part of a radial image: a fan from the centre, clockwise from the top.
void FillRadial(Painter& p, const Rect& r, float fill, Color c) {
    const float end = 360.0f * fill;
    std::vector<float> angles;
    for (float a = 0; a < end; a += 10)
        angles.push_back(a);
    // The corners need points of their own, or the straight edge between two 10-degree steps would
    // cut them off. In a 200 by 100 rectangle the first lies at about 63 degrees, between the
    // steps at 60 and 70.
    const float corner = std::atan2(r.width, r.height) * kRad2Deg; // top-right corner's angle
    for (float a : {corner, 180 - corner, 180 + corner, 360 - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    // The centre has to come first because FillPolygon fans from the first point. Past half a turn
    // the outline is no longer convex, and a fan from an edge point would spill into the unfilled
    // part.
    std::vector<Vector2> pts{r.center()};
    for (float a : angles)
        pts.push_back(EdgePoint(r, a));
    p.FillPolygon(pts, c);
}

Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0) return r;
    // A rectangle too wide for the aspect loses width, otherwise height, and the result stays
    // centred. 200 by 100 at aspect 1 becomes 100 by 100, moved 50 right; at aspect 4 it becomes
    // 200 by 50, moved 25 down. The caller has ruled out a zero height.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// An image over r. As a button's picture (`plate`) it is a rounded plate in the image's colour (or,
// untinted, the colour of its art) with the art as an icon when no label sits on it.
void DrawImage(Painter& p, const Image& image, Rect r, Color tint, bool plate, bool labelled) {
    const float fill = image.ClampedFill();
    if (fill <= 0 || tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const auto& pixels = image.sprite.pixels;
    if (pixels && image.preserveAspect && pixels->height > 0)
        r = FitAspect(r, static_cast<float>(pixels->width) / static_cast<float>(pixels->height));
    const std::string& name = image.sprite.name;
    // Loaded pixels take precedence over built-in art, so the name is matched only without them.
    const SpriteArt art = pixels ? SpriteArt::None : ArtFor(name);
    // The colour the image shows where it has no art of its own to show.
    const Color flat = IsWhite(tint) && !name.empty() ? Multiply(PlateColour(art, name), tint) : tint;
    // A partial radial is a plain wedge of colour, for images with pixels too; a full one goes on
    // to the ordinary drawing below.
    if (image.fillMethod == FillMethod::Radial360 && fill < 1) {
        FillRadial(p, r, fill, pixels ? tint : flat);
        return;
    }
    Rect part = r;        // the filled part, pixels
    Rect src{0, 0, 1, 1}; // the same part of the picture
    // Target and source are cut by the same fraction, so the picture is uncovered rather than
    // squeezed. Any method but Horizontal fills from the bottom here: at 0.25, a 100-pixel-high
    // image draws its lowest 25 pixels from the picture's last quarter.
    if (fill < 1) {
        if (image.fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fill;
            src.width = fill;
        } else {
            part.y = r.y + r.height * (1 - fill);
            part.height = r.height * fill;
            src.y = 1 - fill;
            src.height = fill;
        }
    }
    if (pixels) {
        p.DrawImage(pixels, part, src, tint);
        return;
    }
    // Art and plates are laid out over the whole rectangle and clipped to the filled part, which
    // keeps their shape. The pixel path has already returned, so each clip set here is lifted at
    // the end.
    if (fill < 1) p.SetClip(&part);
    if (plate) {
        const bool round = RoundPlate(name);
        const Rect face = round ? SquareIn(r) : r;
        const float radius = round ? face.width / 2 : std::min(r.width, r.height) * 0.28f;
        // One visual language for every button: a soft drop shadow, the plate, a lit upper half and
        // a darker lip at the bottom, then the icon.
        const float drop = std::max(2.0f, face.height * 0.05f);
        // Layers go back to front. On a face 100 high, drop is 5: the shadow sits 5 pixels down
        // and the darker copy 2.5, so the face leaves a thin strip of each showing below it.
        p.FillRoundedRect({face.x, face.y + drop, face.width, face.height}, radius,
                          {0, 0, 0, 0.22f * tint.a});
        p.FillRoundedRect({face.x, face.y + drop * 0.5f, face.width, face.height}, radius,
                          Multiply(flat, {0.72f, 0.72f, 0.72f, 1}));
        p.FillRoundedRect(face, radius, flat);
        const Color gloss{1, 1, 1, 0.14f * tint.a};
        if (round)
            p.FillEllipse({face.x + face.width * 0.17f, face.y + face.height * 0.07f, face.width * 0.66f,
                           face.height * 0.4f},
                          gloss);
        else
            p.FillRoundedRect({face.x + radius * 0.5f, face.y + face.height * 0.06f, face.width - radius,
                               face.height * 0.42f},
                              radius * 0.6f, gloss);
        // The icon takes only the tint's alpha, since the plate already carries its colour.
        if (art != SpriteArt::None && !labelled) DrawSpriteArt(p, art, face, {1, 1, 1, tint.a}, true);
    } else if (art != SpriteArt::None) {
        DrawSpriteArt(p, art, r, tint, false);
    } else {
        p.FillRect(r, flat);
    }
    if (fill < 1) p.SetClip(nullptr);
}

bool HasLabel(const SceneObject& o) {
    // Only direct children have their shown flag tested here; a hidden one does not keep the icon
    // away.
    for (const Transform* child : o.transform().children())
        if (child->sceneObject().shownFlag() && child->sceneObject().FindComponentInChildren<Text>())
            return true;
    return false;
}

} // namespace

void DrawUiItems(Painter& p, const std::vector<UIDrawItem>& items, const CanvasMetrics& m,
                 const Button* pressed) {
    for (const UIDrawItem& item : items) {
        const Rect r = m.RectToPixels(item.rect);
        Color state{1, 1, 1, 1};
        if (item.button) {
            // Disabled is tested first, so it wins over pressed. Items without a button keep the
            // neutral white.
            if (!item.button->interactable)
                state = kDisabledTint;
            else if (item.button == pressed)
                state = kPressedTint;
        }
        // A dynamic_cast of a null graphic gives null, so a button with no graphic falls through
        // to the last branch.
        if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            const TextFit& fit = FitTextInRect(*text, item.rect, m);
            const FontFace face = text->bold ? FontFace::SansBold : FontFace::Sans;
            if (text->shadow.a > 0) {
                // The offset grows with the text but stays at least a pixel: size 50 gives 3 down
                // and 1.5 right. The shadow's alpha is multiplied by the text's and the state's,
                // so both fade together.
                const float off = std::max(1.0f, static_cast<float>(fit.pixelSize) * 0.06f);
                p.DrawFitted(fit, {r.x + off * 0.5f, r.y + off, r.width, r.height}, text->alignment,
                             Multiply(text->shadow, {1, 1, 1, text->color.a * state.a}), face);
            }
            p.DrawFitted(fit, r, text->alignment, Multiply(text->color, state), face);
        } else if (auto* panel = dynamic_cast<const Panel*>(item.graphic); panel && !item.button) {
            const float radius = panel->cornerRadius * m.scale;
            const Color c = Multiply(panel->color, state);
            if (panel->shadow) {
                // Soft: a few widening layers, faint each, a little below the card.
                const float step = 5 * m.scale;
                // At scale 1 the layers grow by 15, 10 and 5 pixels, all shifted 7.5 down. They
                // overlap, so the shadow is darkest near the card, and the innermost starts 2.5
                // below the card's top edge.
                for (int i = 3; i >= 1; --i) {
                    const float grow = step * static_cast<float>(i);
                    p.FillRoundedRect(
                        {r.x - grow, r.y - grow + step * 1.5f, r.width + 2 * grow, r.height + 2 * grow},
                        radius + grow, {0, 0, 0, 0.09f * c.a});
                }
            }
            if (radius >= 1)
                p.FillRoundedRect(r, radius, c);
            else
                p.FillRect(r, c);
        } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(p, *image, r, Multiply(image->color, state), item.button != nullptr,
                      item.button && HasLabel(*item.object));
        } else if (item.graphic) {
            const Color c = Multiply(item.graphic->color, state);
            if (item.button)
                p.FillRoundedRect(r, std::min(r.width, r.height) * 0.2f, c);
            else
                p.FillRect(r, c);
        } else if (item.button) {
            // A button without a picture of its own still shows where it is.
            p.FillRoundedRect(r, std::min(r.width, r.height) * 0.2f, Multiply({0.9f, 0.9f, 0.9f, 1}, state));
        }
    }
}

void DrawGuiButtons(Painter& p, const std::vector<GuiButtonRecord>& buttons, const CanvasMetrics& m) {
    for (const GuiButtonRecord& b : buttons) {
        if (b.isLabel) {
            // The text is 60% of the row's height, held between 10 and 48 pixels: a row 40 high
            // gets 24.
            p.DrawText(b.label, std::clamp(static_cast<int>(b.rect.height * 0.6f), 10, 48), b.rect,
                       TextAnchor::MiddleLeft, {0.97f, 0.97f, 0.97f, 1});
            continue;
        }
        const Color tint = b.pressed ? kPressedTint : Color{1, 1, 1, 1};
        const bool styled = static_cast<bool>(b.background);
        const Color plate = styled ? PlateColour(ArtFor(b.background.name), b.background.name)
                                   : Color{0.27f, 0.27f, 0.27f, 0.92f};
        p.FillRoundedRect(b.rect, std::min(b.rect.width, b.rect.height) * 0.15f, Multiply(plate, tint));
        // A picture is drawn whether or not there is a label, which then goes on top; the built-in
        // icon appears only when the label is empty.
        if (styled && b.background.pixels)
            p.DrawImage(b.background.pixels, b.rect, {0, 0, 1, 1}, tint);
        else if (styled && b.label.empty())
            DrawSpriteArt(p, ArtFor(b.background.name), b.rect, {1, 1, 1, 1}, true);
        // std::clamp needs its upper bound no lower than its lower one. At scale 0.2 the upper
        // would be 8, so it is raised to 10.
        const int px = std::clamp(static_cast<int>(b.rect.height * 0.4f), 10,
                                  std::max(10, static_cast<int>(40 * m.scale)));
        p.DrawText(b.label, px, b.rect, TextAnchor::MiddleCenter, {0.97f, 0.97f, 0.97f, 1});
    }
}

} // namespace eng::detail
