// SPDX-License-Identifier: MIT
#include "game/icetrigger.h"

#include "game/GameManager.h"
#include "game/IceCube.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>

namespace {
// Takes the effect template from the root's IceCube at creation, then on the first "Player"
// contact scores, spawns the effect, plays the sound and destroys its own object.
constexpr int kBonusPoints = 5;

IceCube* RootCube(eng::Component& c) {
    return c.transform().root()->sceneObject().FindComponent<IceCube>();
}
} // namespace

void icetrigger::OnCreated() {
    if (IceCube* cube = RootCube(*this)) effect = cube->effect;
}

void icetrigger::OnTriggerBegin(eng::Collider& other) {
    if (taken_ || other.sceneObject().tag != "Player") return;
    // Set before the work below, so a further contact returns at the check above.
    taken_ = true;
    // Without a game manager the piece is still consumed, just unscored.
    if (GameManager* gm = GameManager::instance().Get())
        for (int i = 0; i < kBonusPoints; ++i)
            gm->IncreaseScore();
    if (effect) world().Spawn(effect, transform().position(), transform().rotation());
    if (IceCube* cube = RootCube(*this)) cube->PlaySound();
    world().Destroy(&sceneObject());
}
