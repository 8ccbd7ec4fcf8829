// SPDX-License-Identifier: MIT
#include "game/NewBehaviourScript.h"

#include "game/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

void NewBehaviourScript::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* other = collision.gameObject;
    if (!other || other->tag != "Player") return;
    eng::Debug::Log("colloded");
    if (Player* p = Player::instance.Get()) p->BottleSound();
    other->SetParent(&gameObject(), true);
}
