// SPDX-License-Identifier: MIT
#include "game/NewBehaviourScript.h"

#include "game/Burst.h"
#include "game/GameScene.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

// Handles a character touching down: contacts without the "Player" tag are dropped, and only the
// sound depends on a live Player instance. Attaching the character and the burst happen either
// way.
void NewBehaviourScript::OnContactBegin(const eng::Collision& collision) {
    eng::SceneObject* other = collision.sceneObject;
    if (!other || other->tag != "Player") return;
    eng::Debug::Log("colloded");
    if (Player* p = Player::instance().Get()) p->BottleSound();
    other->SetParent(&sceneObject(), true);
    // Lowered by the base offset, so the burst appears under the character.
    game::LandingBurst(world(),
                       other->transform().position() - eng::Vector3{0, game::kCharacterBaseOffset, 0});
}
