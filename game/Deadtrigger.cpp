// SPDX-License-Identifier: MIT
#include "game/Deadtrigger.h"

#include "game/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

void Deadtrigger::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& character = other.gameObject();
    if (character.tag != "Player") return;
    Player::dead = true;
    character.transform().SetRotation(eng::Quaternion::Identity());
    player = &character;
    Invoke("Check", 0.5f);
    if (Player* p = Player::instance.Get()) {
        p->alreadyremoved = false;
        p->RemoveParent();
    }
}

void Deadtrigger::Check() {
    // A revival in the half second since the fall has put the character back: leave it be.
    if (!Player::dead) return;
    eng::GameObject* character = player.Get();
    if (!character) return;
    character->SetActive(false);
    if (auto* body = character->GetComponent<eng::Rigidbody>()) world().Destroy(body);
}

const eng::MethodTable* Deadtrigger::Methods() const {
    static const eng::MethodTable table{eng::Method("Check", &Deadtrigger::Check)};
    return &table;
}

void Deadtrigger::Inspect(nlohmann::json& f) const { f["player"] = player; }
