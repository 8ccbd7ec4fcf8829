// SPDX-License-Identifier: MIT
// The stage builder steps of Player: at most two platforms at a time, the next one dropped in from
// height 20 at a random place while the one just reached sinks to -1, and the death plane following
// the column (just under the target during a jump, at -5 while the character stands).
#include "game/IceCube.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kSpawnHeight = 20;
constexpr float kSpawnHalfWidth = 1.7f;
constexpr float kRestLow = 1.5f, kRestHigh = 3.2f;
constexpr float kSunkHeight = -1;
constexpr float kPlaneLow = -5;
constexpr float kShiftSeconds = 0.2f;
} // namespace

void Player::CreateObject() {
    JJ_ASSERT(!objs.empty(), "Player.objs needs at least one platform template.");
    int index = eng::Random::Int(0, static_cast<int>(objs.size()) - 1);
    float x = eng::Random::Float(-kSpawnHalfWidth, kSpawnHalfWidth);
    createdobject =
        world().Spawn(objs[static_cast<size_t>(index)], {x, kSpawnHeight, 0}, transform().rotation());
    float r = eng::Random::Float(kRestLow, kRestHigh);
    newpos = r - 1;
    if (deadobj)
        eng::Tween::MoveTo(deadobj,
                           {.y = kPlaneLow, .time = kShiftSeconds, .easetype = eng::EaseType::Linear});
    eng::SceneObject* reached = sceneobjs[0].Get();
    if (reached)
        eng::Tween::MoveTo(reached,
                           {.y = kSunkHeight, .time = kShiftSeconds, .easetype = eng::EaseType::Linear});
    if (reached && player)
        if (auto* cube = reached->FindComponent<IceCube>(); cube && cube->obj)
            player->SetParent(cube->obj.Get(), true);
    eng::Tween::MoveTo(createdobject, {.y = r, .time = kShiftSeconds, .easetype = eng::EaseType::Linear});
    sceneobjs[1] = createdobject;
    CallLater("RemoveParent", 0.3f);
}

// For a revival: the character is put on the platform reached at once, so that platform and the death
// plane go straight to where the shift takes them (the plane sweeping down past a character already
// standing there would kill it again); the next platform drops in as usual.
void Player::ShiftStageNow() {
    CreateObject();
    CancelCalls("RemoveParent");
    if (eng::SceneObject* plane = deadobj.Get()) {
        eng::Tween::Stop(plane);
        eng::Vector3 p = plane->transform().position();
        plane->transform().SetPosition({p.x, kPlaneLow, p.z});
    }
    if (eng::SceneObject* reached = sceneobjs[0].Get()) {
        eng::Tween::Stop(reached);
        eng::Vector3 p = reached->transform().position();
        reached->transform().SetPosition({p.x, kSunkHeight, p.z});
    }
}

void Player::TestMass() {
    if (deadobj)
        eng::Tween::MoveTo(deadobj, {.y = newpos, .time = kShiftSeconds, .easetype = eng::EaseType::Linear});
    if (player) player->transform().SetLocalScale(eng::Vector3::One());
}

void Player::DestroyDummy() {
    if (eng::SceneObject* left = dummyobj.Get()) {
        ReleaseCharacterFrom(*left);
        world().Destroy(left);
    }
}

// Lifting off, the character can still touch the platform it leaves, whose landing contact then takes
// it along as that platform falls away; the character is no part of the platform and must outlive it,
// to be revived.
void Player::ReleaseCharacterFrom(eng::SceneObject& platform) {
    eng::SceneObject* character = player.Get();
    if (!character) return;
    for (eng::SceneObject* up = character->parent(); up; up = up->parent())
        if (up == &platform) {
            character->SetParent(nullptr, true);
            return;
        }
}

void Player::MoveandReplaceObjects() {
    sceneobjs[0] = sceneobjs[1];
    CreateObject();
}
