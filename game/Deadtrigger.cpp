// SPDX-License-Identifier: MIT
#include "game/Deadtrigger.h"

#include "game/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>

void Deadtrigger::OnTriggerBegin(eng::Collider& other) {
    eng::SceneObject& character = other.sceneObject();
    if (character.tag != "Player") return;
    Player::dead() = true;
    character.transform().SetRotation(eng::Quaternion::Identity());
    player = &character;
    CallLater("Check", 0.5f);
    if (Player* p = Player::instance().Get()) {
        p->alreadyremoved = false;
        p->RemoveParent();
    }
}

void Deadtrigger::Check() {
    // A revival in the half second since the fall has put the character back: leave it be.
    if (!Player::dead()) return;
    eng::SceneObject* character = player.Get();
    if (!character) return;
    character->SetShown(false);
    if (auto* body = character->FindComponent<eng::Body>()) world().Destroy(body);
}
