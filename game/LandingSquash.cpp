// SPDX-License-Identifier: MIT
#include "game/LandingSquash.h"

#include "game/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

#include <cmath>

void LandingSquash::Apply(float s) {
    eng::SceneObject* jar = jar_.Get();
    auto* shape = jar ? jar->FindComponent<eng::ShapeRenderer>() : nullptr;
    if (!shape) return;
    // Steps of 1 %: the stage caches meshes by size, so a squash reuses the same few.
    s = std::round(s * 100) / 100;
    squash = s;
    const float base = restOffset_.y - restSize_.y / 2; // the jar's foot stays where it stands
    const float wide = 1 + 0.5f * s;
    shape->size = {restSize_.x * wide, restSize_.y * (1 - s), restSize_.z * wide};
    shape->offset = {restOffset_.x, base + shape->size.y / 2, restOffset_.z};
}

void LandingSquash::Restore() {
    if (!running_) return;
    running_ = false;
    sinceLanding = -1;
    squash = 0;
    if (eng::SceneObject* jar = jar_.Get())
        if (auto* shape = jar->FindComponent<eng::ShapeRenderer>()) {
            shape->size = restSize_;
            shape->offset = restOffset_;
        }
}

void LandingSquash::OnStarted() {
    player_ = Player::instance();
}

void LandingSquash::OnFrame() {
    Player* p = player_.Get();
    if (!p) p = (player_ = Player::instance()).Get(); // made after this look started
    eng::SceneObject* jar = p ? p->player.Get() : nullptr;
    if (jar != jar_.Get()) {
        Restore();
        jar_ = jar;
        parent_ = jar ? jar->parent() : nullptr;
        fallSpeed_ = 0;
        if (jar) lastPosition_ = jar->transform().position();
    }
    if (!jar) return;

    const eng::Vector3 at = jar->transform().position();
    eng::SceneObject* parent = jar->parent();
    const bool moved = parent != parent_.Get();
    const float dt = eng::Time::deltaTime();
    if (!moved && dt > 0) fallSpeed_ = (lastPosition_.y - at.y) / dt;
    lastPosition_ = at;

    // The landing contact has just put the jar on the platform it came down on (the launch takes it
    // off whatever it stood on; a touch while lifting off is no landing).
    if (moved && parent && p->flipped && fallSpeed_ >= kMinFall &&
        (jar->transform().rotation() * eng::Vector3{0, 1, 0}).y >= kUpright) {
        if (auto* shape = jar->FindComponent<eng::ShapeRenderer>()) {
            Restore();
            restSize_ = shape->size;
            restOffset_ = shape->offset;
            running_ = true;
            sinceLanding = 0;
            ++landings;
        }
    }
    parent_ = parent;

    if (!running_) return;
    sinceLanding += dt;
    const float u = sinceLanding / kSeconds;
    if (u >= 1) {
        Restore();
        return;
    }
    // Pressed down within a few frames of the touch, then past its height, settling.
    const float left = 1 - u;
    Apply(kDepth * std::sin(2.5f * eng::kPi * u) * left * left);
}
