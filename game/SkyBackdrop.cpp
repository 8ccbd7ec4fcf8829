// SPDX-License-Identifier: MIT
#include "game/SkyBackdrop.h"

#include "game/GameManager.h"
#include "game/Player.h"
#include "kit/Palette.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/net/ImageDecode.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/StageView.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using eng::Color;

struct SkyLook {
    Color middle, horizon; // the top is the menu's backdrop
    Color star;
};
constexpr std::array<SkyLook, 4> kSkies{{
    {{0.19f, 0.16f, 0.35f, 1}, {0.47f, 0.27f, 0.48f, 1}, {1, 0.93f, 0.78f, 1}},
    {{0.10f, 0.21f, 0.33f, 1}, {0.15f, 0.45f, 0.52f, 1}, {0.85f, 0.97f, 1, 1}},
    {{0.23f, 0.14f, 0.27f, 1}, {0.66f, 0.33f, 0.27f, 1}, {1, 0.88f, 0.7f, 1}},
    {{0.12f, 0.19f, 0.40f, 1}, {0.30f, 0.43f, 0.70f, 1}, {0.9f, 0.93f, 1, 1}},
}};
constexpr Color kMoon{1.0f, 0.93f, 0.72f, 1};
// A cloud shows the sky behind it lit up, in the same hue.
Color CloudOver(Color sky) {
    return {sky.r * 1.25f + 0.03f, sky.g * 1.25f + 0.03f, sky.b * 1.25f + 0.03f, 1};
}

// A far piece faces the eye, so the stage's light leaves it at this share of its colour; colours are
// given as they should show.
constexpr float kFacingShade = 0.748f;
Color AsShown(Color c, float alpha = 1) {
    return {c.r / kFacingShade, c.g / kFacingShade, c.b / kFacingShade, alpha};
}

Color Mix(Color a, Color b, float t) {
    return {eng::Mathf::Lerp(a.r, b.r, t), eng::Mathf::Lerp(a.g, b.g, t), eng::Mathf::Lerp(a.b, b.b, t),
            eng::Mathf::Lerp(a.a, b.a, t)};
}

float Smooth(float t) {
    t = eng::Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// The sky at height t of the reference screen (0 top, 1 bottom): the backdrop's navy down to the
// upper part, then warming towards the horizon.
Color SkyAt(const SkyLook& look, float t) {
    t = eng::Mathf::Clamp01(t);
    return t < 0.4f ? Mix(kit::kBackdrop, look.middle, Smooth(t / 0.4f))
                    : Mix(look.middle, look.horizon, Smooth((t - 0.4f) / 0.6f));
}

// One column of pixels, top to bottom: the backdrop's navy down to the middle of the reference screen,
// then warming towards the horizon. Rows outside the reference screen hold its end colours.
std::shared_ptr<const eng::ImageRGBA> SkyColumn(const SkyLook& look) {
    constexpr int kRows = 280;
    auto image = std::make_shared<eng::ImageRGBA>();
    image->width = 1;
    image->height = kRows;
    image->pixels.resize(kRows * 4);
    const float refTop = (game::kSkyHeight - eng::CanvasMetrics::kReferenceHeight) / 2;
    for (int row = 0; row < kRows; ++row) {
        const float units = (static_cast<float>(row) + 0.5f) * game::kSkyHeight / kRows;
        const Color c = SkyAt(look, (units - refTop) / eng::CanvasMetrics::kReferenceHeight);
        uint8_t* px = &image->pixels[static_cast<size_t>(row) * 4];
        px[0] = static_cast<uint8_t>(std::lround(c.r * 255));
        px[1] = static_cast<uint8_t>(std::lround(c.g * 255));
        px[2] = static_cast<uint8_t>(std::lround(c.b * 255));
        px[3] = 255;
    }
    return image;
}

// Spreads the pieces without the game's random source: a fixed hash of the piece's number.
float Spread(uint32_t i, uint32_t salt) {
    uint32_t h = (i + 1) * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// A flat disc turned to face the eye (discs lie flat, seen from above, by default).
eng::SceneObject* FacingDisc(eng::World& w, const char* name, eng::SceneObject* parent, eng::Vector3 local,
                             eng::Vector2 size) {
    eng::SceneObject* o = w.CreateObject(name);
    if (parent) o->SetParent(parent, false);
    o->transform().SetLocalPosition(local);
    o->transform().SetLocalRotation(eng::Quaternion::Euler(-90, 0, 0));
    o->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Disc, Color{}, eng::Vector3{size.x, 0, size.y});
    return o;
}

void Colour(eng::SceneObject* o, Color c) {
    if (!o) return;
    for (eng::Transform* child : o->transform().children())
        Colour(&child->sceneObject(), c);
    if (auto* shape = o->FindComponent<eng::ShapeRenderer>()) shape->color = c;
}

constexpr float kStarDepth = 70, kMoonDepth = 48, kCloudDepth = 24;
constexpr int kStars = 46, kClouds = 8;

} // namespace

void FarLayer::OnStarted() {
    sky_ = std::clamp(GameManager::n1(), 0, static_cast<int>(kSkies.size()) - 1);
    const SkyLook& look = kSkies[static_cast<size_t>(sky_)];
    // The view at each depth: where the camera's axis crosses it and how tall it is there.
    view_ = eng::StageView::ViewFor(world(), static_cast<int>(eng::CanvasMetrics::kReferenceWidth),
                                    static_cast<int>(eng::CanvasMetrics::kReferenceHeight));
    const eng::Vector3 ahead = view_.forward();
    const float tanHalf = std::tan(view_.fieldOfView * eng::kDeg2Rad / 2);
    for (Piece& p : pieces) {
        const float depth = p.z - view_.position.z;
        p.centre = view_.position.y + (ahead.z > 1e-3f ? ahead.y / ahead.z * depth : 0);
        const float margin = p.kind == Kind::Star ? 1.0f : 6.0f;
        p.band = 2 * (depth * tanHalf + margin);
        if (p.kind == Kind::Star) p.colour = AsShown(look.star);
        if (p.kind == Kind::Moon) p.colour = AsShown(kMoon);
        if (p.kind != Kind::Cloud) Colour(p.object.Get(), p.colour);
    }
    player_ = Player::instance();
    tracked_ = {};
    Place(true);
}

void FarLayer::OnFrame() {
    const float before = sunk;
    FollowTheStage();
    Place(sunk != before);
}

// The stage climbs by sinking the platform just reached (and jumps there at once on a revival); the
// layer sinks as far. The platform falling away behind a launch is never the one followed.
void FarLayer::FollowTheStage() {
    Player* p = player_.Get();
    if (!p) p = (player_ = Player::instance()).Get(); // made after this look started
    eng::SceneObject* platform = p && !p->sceneobjs.empty() ? p->sceneobjs[0].Get() : nullptr;
    if (!platform) {
        tracked_ = {};
        return;
    }
    const float y = platform->transform().position().y;
    if (platform->Id() == tracked_ && y < trackedY_) sunk += trackedY_ - y;
    tracked_ = platform->Id();
    trackedY_ = y;
}

void FarLayer::Place(bool moved) {
    // A slow flicker, each star at its own pace; a sixteenth of them each frame is enough for it.
    ++frame_;
    const float t = eng::Time::time();
    for (size_t i = frame_ % 16; i < pieces.size(); i += 16)
        if (eng::ShapeRenderer* shape = pieces[i].shape.Get())
            shape->color.a =
                0.35f + 1.3f * std::abs(eng::Mathf::Repeat(t * pieces[i].pace + pieces[i].phase, 1) - 0.5f);
    if (!moved) return;
    // The layer sinks as one; a piece is moved within it only when it has left its band, to come back
    // in from the top.
    transform().SetPosition({0, -sunk, 0});
    const SkyLook& look = kSkies[static_cast<size_t>(sky_)];
    for (Piece& p : pieces) {
        eng::SceneObject* o = p.object.Get();
        if (!o || p.band <= 0) continue;
        const float home = p.fraction * p.band;
        const int lap = -static_cast<int>(std::floor((home - sunk + p.band / 2) / p.band));
        const float y = p.centre + home + static_cast<float>(lap) * p.band;
        if (lap != p.lap) {
            p.lap = lap;
            o->transform().SetLocalPosition({p.x, y, p.z});
        }
        if (p.kind == Kind::Cloud) {
            // Lit a little against the sky behind it, wherever on the screen it has come to.
            const float down = 1 - view_.WorldToViewportPoint({p.x, y - sunk, p.z}).y;
            Colour(o, AsShown(CloudOver(SkyAt(look, down))));
        }
    }
}

namespace game {

std::vector<eng::Sprite> SkyPictures() {
    // Made once per process and shared: the pictures never change.
    static const std::vector<eng::Sprite> pictures = [] {
        std::vector<eng::Sprite> out;
        for (size_t i = 0; i < kSkies.size(); ++i)
            out.emplace_back("game_bg_" + std::to_string(i + 1), SkyColumn(kSkies[i]));
        return out;
    }();
    return pictures;
}

void BuildFarLayer(eng::World& world) {
    eng::SceneObject* root = world.CreateObject("FarLayer");
    auto* layer = root->AddComponent<FarLayer>();
    auto add = [&](eng::SceneObject* o, FarLayer::Kind kind, float x, float z, float fraction,
                   float phase = 0) {
        o->SetParent(root, true);
        FarLayer::Piece piece;
        piece.object = o;
        if (kind == FarLayer::Kind::Star) piece.shape = o->FindComponent<eng::ShapeRenderer>();
        piece.kind = kind;
        piece.x = x;
        piece.z = z;
        piece.fraction = fraction;
        piece.phase = phase;
        piece.pace = 0.08f + 0.1f * phase;
        layer->pieces.push_back(piece);
    };

    for (uint32_t i = 0; i < kStars; ++i) {
        eng::SceneObject* star = world.CreateObject("Star");
        const float side = 0.28f + 0.34f * Spread(i, 3);
        // A flat square turned on its corner to face the eye: a two-triangle diamond.
        star->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Plane, Color{}, eng::Vector3{side, 0, side});
        star->transform().SetRotation(eng::Quaternion::Euler(-90, 0, 0) * eng::Quaternion::Euler(0, 45, 0));
        // Evenly down the band, scattered across it.
        add(star, FarLayer::Kind::Star, -26 + 52 * Spread(i, 1), kStarDepth,
            (static_cast<float>(i) + Spread(i, 2)) / kStars - 0.5f, Spread(i, 4));
    }

    // Right of the first screen, under the pause button and clear of the score.
    add(FacingDisc(world, "Moon", nullptr, {}, {5.5f, 5.5f}), FarLayer::Kind::Moon, 9, kMoonDepth, 0.235f);

    for (uint32_t i = 0; i < kClouds; ++i) {
        // A flat-bottomed heap of discs: one wide base and two or three puffs on it.
        eng::SceneObject* cloud = world.CreateObject("Cloud");
        const float width = 5.0f + 3.0f * Spread(i, 5);
        FacingDisc(world, "CloudBase", cloud, {0, 0, 0}, {width, width * 0.32f});
        const int puffs = 2 + static_cast<int>(Spread(i, 6) * 2);
        for (int k = 0; k < puffs; ++k) {
            const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(puffs) - 0.5f;
            const float d = width * (0.34f + 0.16f * Spread(i * 4 + static_cast<uint32_t>(k), 7));
            FacingDisc(world, "CloudPuff", cloud, {u * width * 0.55f, d * 0.28f, 0}, {d, d});
        }
        // Alternating sides, so no two clouds stack.
        const float x = (i % 2 ? 1.0f : -1.0f) * (2.5f + 6.0f * Spread(i, 8));
        add(cloud, FarLayer::Kind::Cloud, x, kCloudDepth,
            (static_cast<float>(i) + 0.3f * Spread(i, 9)) / kClouds - 0.5f);
    }
}

} // namespace game
