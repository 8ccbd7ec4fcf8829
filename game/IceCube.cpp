// SPDX-License-Identifier: MIT
#include "game/IceCube.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <nlohmann/json.hpp>

namespace {
constexpr float kSlideLimit = 0.5f; // local x of `obj` either side of the root
// Scales the 1.3 wide block to 0.78.
constexpr float kShrink = 0.6f;
} // namespace

// References must be set before this runs: a null one is skipped and not retried.
void IceCube::OnCreated() {
    no = eng::Random::Int(0, 6);
    if (no == kBonus && ice) ice->SetShown(true);
    if (no == kShrunk && obj) eng::Tween::ScaleTo(obj, {.x = kShrink, .y = kShrink, .time = 0.4f});
}

void IceCube::OnFrame() {
    if (no != kSliding || !obj) return;
    eng::Transform& t = obj->transform();
    float x = t.localPosition().x;
    // Tested before this frame's move, so the block overshoots by up to one step, 0.02 at 0.02 s,
    // before turning back.
    if (x < -kSlideLimit || x > kSlideLimit) speed = -speed;
    t.Translate(eng::Vector3{-1, 0, 0} * static_cast<float>(speed) * eng::Time::deltaTime(),
                eng::Space::Self);
}

void IceCube::PlaySound() {
    // Without an AudioSource on the root, the call does nothing.
    if (auto* source = sceneObject().FindComponent<eng::AudioSource>()) source->PlayClip(effectsound, 1);
}
