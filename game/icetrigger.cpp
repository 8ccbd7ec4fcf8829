// SPDX-License-Identifier: MIT
#include "game/icetrigger.h"

#include "game/GameManager.h"
#include "game/IceCube.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>

namespace {
constexpr int kBonusPoints = 5;

IceCube* RootCube(eng::Component& c) { return c.transform().root()->gameObject().GetComponent<IceCube>(); }
} // namespace

void icetrigger::Awake() {
    if (IceCube* cube = RootCube(*this)) effect = cube->effect;
}

void icetrigger::OnTriggerEnter(eng::Collider& other) {
    if (taken_ || other.gameObject().tag != "Player") return;
    taken_ = true;
    if (GameManager* gm = GameManager::instance.Get())
        for (int i = 0; i < kBonusPoints; ++i) gm->IncreaseScore();
    if (effect) world().Instantiate(effect, transform().position(), transform().rotation());
    if (IceCube* cube = RootCube(*this)) cube->PlaySound();
    world().Destroy(&gameObject());
}

void icetrigger::Inspect(nlohmann::json& f) const { f["effect"] = effect.name; }
