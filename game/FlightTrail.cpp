// SPDX-License-Identifier: MIT
#include "game/FlightTrail.h"

#include "game/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

namespace {
constexpr float kDotSize = 0.34f;      // world units, the newest dot
constexpr float kAlpha = 0.9f;         // of the newest dot
constexpr float kInsideJar = 0.3f;     // a dot this close to the jar's centre is hidden by it anyway
constexpr float kBehind = 0.45f;       // the dots lie this far behind the play plane, under the jar
constexpr float kFacingShade = 0.748f; // the stage's light on a disc that faces the eye
constexpr eng::Color kGlow{1.0f, 0.84f, 0.36f, 1}; // the menu's gold, a little softer
} // namespace

FlightTrail* FlightTrail::Build(eng::World& world) {
    eng::SceneObject* root = world.CreateObject("JarTrail");
    auto* trail = root->AddComponent<FlightTrail>();
    for (int i = 0; i < kDots; ++i) {
        // Older dots are smaller and fainter; each keeps its size and colour for good.
        const float age = static_cast<float>(i) / kDots; // 0 newest .. under 1 oldest
        const float side = kDotSize * (1 - 0.6f * age);
        eng::SceneObject* dot = world.CreateObject("TrailDot");
        dot->SetParent(root, false);
        // Discs lie flat; this one is turned to face the eye.
        dot->transform().SetLocalRotation(eng::Quaternion::Euler(-90, 0, 0));
        auto* shape =
            dot->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Disc,
                                                  eng::Color{kGlow.r / kFacingShade, kGlow.g / kFacingShade,
                                                             kGlow.b / kFacingShade, kAlpha * (1 - age)},
                                                  eng::Vector3{side, 0, side});
        shape->visible = false;
        trail->dots_.push_back(shape);
    }
    return trail;
}

void FlightTrail::OnStarted() {
    player_ = Player::instance();
}

void FlightTrail::Hide() {
    samples_.clear();
    if (shownDots == 0) return;
    for (auto& dot : dots_)
        if (eng::ShapeRenderer* shape = dot.Get()) shape->visible = false;
    shownDots = 0;
}

void FlightTrail::OnFrame() {
    Player* p = player_.Get();
    if (!p) p = (player_ = Player::instance()).Get(); // made after this look started
    eng::SceneObject* jar = p ? p->player.Get() : nullptr;
    if (!jar || !p->flipped || !jar->IsShown()) {
        Hide();
        return;
    }
    if (!(jar->Id() == character_)) {
        samples_.clear();
        character_ = jar->Id();
    }
    const float now = eng::Time::time();
    const eng::Vector3 at = jar->transform().position();
    if (samples_.empty() || now > samples_.front().time)
        samples_.push_front({now, at});
    else
        samples_.front().position = at; // the clock stood still (paused)
    // Keep one sample older than the oldest dot, to interpolate it.
    const float oldest = now - kDots * kSpacing;
    while (samples_.size() > 2 && samples_[samples_.size() - 2].time <= oldest)
        samples_.pop_back();

    // One walk down the samples for all the dots, oldest last.
    shownDots = 0;
    size_t i = 1;
    for (int k = 0; k < kDots; ++k) {
        eng::ShapeRenderer* shape = dots_[static_cast<size_t>(k)].Get();
        if (!shape) continue;
        const float when = now - static_cast<float>(k + 1) * kSpacing;
        while (i < samples_.size() && samples_[i].time > when)
            ++i;
        if (i >= samples_.size()) {
            shape->visible = false;
            continue;
        }
        const Sample& newer = samples_[i - 1];
        const Sample& older = samples_[i];
        const float span = newer.time - older.time;
        const eng::Vector3 was =
            eng::Vector3::Lerp(older.position, newer.position, span > 0 ? (when - older.time) / span : 0);
        const eng::Vector3 apart = was - at;
        if (eng::Vector3::Dot(apart, apart) < kInsideJar * kInsideJar) {
            shape->visible = false;
            continue;
        }
        // The trail's root stays at the origin, unturned: local places are world places.
        shape->transform().SetLocalPosition(was + eng::Vector3{0, 0, kBehind});
        shape->visible = true;
        ++shownDots;
    }
}
