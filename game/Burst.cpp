// SPDX-License-Identifier: MIT
#include "game/Burst.h"

#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
// Builds a root object with a burst component and box sparks as its children, then moves, shrinks
// and fades them by hand on each frame until the lifetime has passed and the root is destroyed.
// The sparks and their velocities are parallel lists, filled together, so an index must mean the
// same spark in both. One helper starts a landing's burst, unless one is still in the world.
constexpr float kGravity = 9.0f;
constexpr float kSparkSize = 0.16f;
} // namespace

eng::SceneObject* Burst::Spawn(eng::World& world, const char* name, eng::Vector3 position, eng::Color colour,
                               int count, float speed) {
    eng::SceneObject* root = world.CreateObject(name);
    root->transform().SetPosition(position);
    auto* burst = root->AddComponent<Burst>();
    burst->colour_ = colour;
    for (int i = 0; i < count; ++i) {
        // Spread evenly round the up axis (the golden angle), tilted out by turns.
        const float around = static_cast<float>(i) * 2.39996f;
        // Cycles through 0.45, 0.625 and 0.8 of the speed, so neighbouring sparks land on
        // different rings.
        const float out = 0.45f + 0.35f * static_cast<float>(i % 3) / 2;
        const eng::Vector3 v{eng::Cos(around) * out * speed,
                             (0.6f + 0.4f * static_cast<float>(i % 2)) * speed,
                             eng::Sin(around) * out * speed};
        eng::SceneObject* spark = world.CreateObject("Spark");
        spark->SetParent(root, false);
        spark->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Box, colour,
                                                eng::Vector3{kSparkSize, kSparkSize, kSparkSize});
        spark->transform().SetLocalRotation(eng::Quaternion::Euler(0, around * eng::kRad2Deg, 45));
        burst->sparks_.push_back(spark);
        burst->velocities_.push_back(v);
    }
    return root;
}

void Burst::OnFrame() {
    const float dt = eng::Time::deltaTime();
    elapsed += dt;
    // The share of life left: at 0.35 s of 0.7 it is 0.5, giving scale 0.7 and half the starting
    // alpha.
    const float left = std::clamp(1 - elapsed / lifetime, 0.0f, 1.0f);
    for (size_t i = 0; i < sparks_.size(); ++i) {
        eng::SceneObject* spark = sparks_[i].Get();
        // A spark already gone is skipped, not erased, which keeps both lists aligned.
        if (!spark) continue;
        velocities_[i].y -= kGravity * dt;
        eng::Transform& t = spark->transform();
        t.SetLocalPosition(t.localPosition() + velocities_[i] * dt);
        t.SetLocalScale(eng::Vector3::One() * (0.4f + 0.6f * left));
        if (auto* shape = spark->FindComponent<eng::ShapeRenderer>()) shape->color.a = colour_.a * left;
    }
    if (elapsed >= lifetime) world().Destroy(&sceneObject());
}

namespace game {

void LandingBurst(eng::World& world, eng::Vector3 base) {
    // One at a time: a character that rocks on landing touches the block more than once.
    if (world.Find("LandingBurst")) return;
    // This name must match the one looked up above, or bursts would pile up.
    Burst::Spawn(world, "LandingBurst", base, {1, 0.97f, 0.85f, 1}, 14, 2.6f);
}

} // namespace game
