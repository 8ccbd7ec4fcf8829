// SPDX-License-Identifier: MIT
#include "game/NewBehaviourScript.h"

#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"

void NewBehaviourScript::OnContactBegin(const eng::Collision& collision) {
    eng::SceneObject* other = collision.sceneObject;
    if (!other || other->tag != "Player") return;
    eng::Debug::Log("colloded");
    if (Player* p = Player::instance().Get()) p->BottleSound();
    other->SetParent(&sceneObject(), true);
}
