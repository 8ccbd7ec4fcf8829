// SPDX-License-Identifier: MIT
// Input, launch, landing resolution, pay-out and the second chance. The stage builder's steps
// (CreateObject, TestMass, DestroyDummy, MoveandReplaceObjects) are in PlayerStage.cpp.
#include "game/Player.h"

#include "game/AdsCalls.h"
#include "game/GameManager.h"
#include "game/IceCube.h"
#include "game/TestTrigger.h"
#include "kit/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

using eng::Vector3;

namespace {
// Float pointer coordinates put a decimal 0.05 on either side of the float 0.05f depending on where
// the swipe starts; this margin keeps "exactly 0.05" from launching wherever it is drawn.
constexpr float kSwipeMargin = 1e-6f;
// How long the platform left behind at a launch falls before it goes.
constexpr float kDummySeconds = 1.0f;

void Hide(const eng::Ref<eng::SceneObject>& o) {
    if (o) o->SetShown(false);
}
} // namespace

Player::Player() : helpobj(2), sceneobjs(2) {}

Vector3 Player::LaunchVelocity(float dx, float dy, float heldSeconds) {
    float held = std::min(heldSeconds, kMaxHold);
    float vy = std::min(dy, kMaxDiffy);
    return {dx * held * kSideGain, vy * kUpGain, 0};
}

bool Player::SavePanelShown() const {
    return saveobj && saveobj->shownFlag();
}

eng::AudioSource* Player::Audio() const {
    return sceneObject().FindComponent<eng::AudioSource>();
}

void Player::PlayOnce(const eng::AudioClip& clip) {
    if (auto* source = Audio()) source->PlayClip(clip);
}

void Player::OnStarted() {
    nooftimes = 1;
    flipped = false;
    dead() = false;
    instance() = this;
    if (dd() > 1) {
        Hide(helpobj[0]);
        Hide(helpobj[1]);
    }
    dd() += 1;
    no = 0;
    sceneobjs[0] = startobj;
    sceneobjs[1] = firstobj;
    createdobject = firstobj;
}

void Player::OnFrame() {
    GameManager* gm = GameManager::instance().Get();
    const bool owned = gm && gm->unlocked;

    // 1. Pin the character to the play plane.
    if (player) {
        Vector3 p = player->transform().position();
        if (p.z != 0) player->transform().SetPosition({p.x, p.y, 0});
    }
    // A press that starts on a shown button belongs to the button, never to the swipe.
    if (eng::Input::PointerDown(0)) {
        const eng::UIService* ui = world().Find<eng::UIService>();
        pressOnButton_ = ui && ui->pressedButton();
    }
    // 2. Press.
    if (eng::Input::PointerDown(0) && !pressOnButton_ && !SavePanelShown() && !dead()) {
        startpos = eng::Input::PointerViewport();
        starttime = eng::Time::time();
        if (!flipped && !dead() && owned && !pressed) pressed = true;
    }
    // 3. Hold.
    if (eng::Input::PointerHeld(0) && !pressOnButton_ && !SavePanelShown() && !dead() && !flipped && owned &&
        pressed) {
        endtime = eng::Time::time() - starttime;
        endpos = eng::Input::PointerViewport();
        diffx = endpos.x - startpos.x;
        diffy = endpos.y - startpos.y;
    }
    // 4. Release: the test reads the stored values, not `pressed` (a press made during a jump and
    // released after it relaunches with the previous swipe).
    if (eng::Input::PointerUp(0) && !pressOnButton_ && !dead()) {
        float length = eng::Hypot(endpos.x - startpos.x, endpos.y - startpos.y);
        starttime = 0;
        if (endtime > kMaxHold) endtime = kMaxHold;
        if (length > kMinSwipe + kSwipeMargin && !flipped && diffy > 0 && !dead() && owned) Launch();
    }
    if (eng::Input::PointerUp(0)) pressOnButton_ = false;
    // 5. Extra pull while flipped, the launch frame included.
    if (player && flipped)
        if (auto* body = player->FindComponent<eng::Body>())
            body->AddForce({0, -kExtraPull * eng::Time::deltaTime(), 0});
}

void Player::Launch() {
    if (player) {
        player->SetParent(nullptr, true);
        player->transform().SetRotation(eng::Quaternion::Identity());
    }
    endpos = startpos = Vector3{};
    flipped = true;

    // The platform being left falls away and goes a second later.
    if (eng::SceneObject* left = sceneobjs[0].Get()) {
        if (!left->FindComponent<eng::Body>()) left->AddComponent<eng::Body>();
    }
    dummyobj = sceneobjs[0];
    CallLater("DestroyDummy", kDummySeconds);
    launchedAt_ = eng::Time::time();
    sceneobjs[0] = createdobject;
    sceneobjs[1] = nullptr;

    if (diffy >= kMaxDiffy) diffy = kMaxDiffy;
    GameManager* gm = GameManager::instance().Get();
    JJ_ASSERT(gm && GameManager::player() >= 1 &&
                  GameManager::player() <= static_cast<int>(gm->players.size()),
              "The game scene needs a GameManager whose roster holds the selected character.");
    player = gm->players[GameManager::player() - 1];
    eng::SceneObject* character = player.Get();
    if (!character) return; // a roster entry the scene left empty: nothing to launch

    auto* body = character->FindComponent<eng::Body>();
    if (!body) {
        body = character->AddComponent<eng::Body>();
        if (dd() >= 2) {
            Hide(helpobj[0]);
            Hide(helpobj[1]);
        }
        gm->HidePlayers();
        body->SetConstraints(eng::BodyConstraints::LockMoveZ);
    }
    body->SetVelocity(LaunchVelocity(diffx, diffy, endtime));
    PlayOnce(swipesound);
    alreadyremoved = false;
    eng::Tween::RotateBy(character, {.x = 360, .time = 0.75f, .easetype = eng::EaseType::Linear});
    pressed = false;
    CallLater("TestMass", 0.3f);
    CallLater("CheckFlip", 0.4f);
}

void Player::CheckFlip() {
    CallLater("CreateObject", 0.9f);
}

void Player::RemoveParent() {
    if (alreadyremoved) return;
    alreadyremoved = true;
    eng::SceneObject* target = sceneobjs[0].Get();
    IceCube* cube = target ? target->FindComponent<IceCube>() : nullptr;
    // Only the sliding cube keeps the character: it rides along with the moving part.
    if (cube && cube->no != IceCube::kSliding && player) player->SetParent(nullptr, true);
    if (player)
        if (auto* body = player->FindComponent<eng::Body>()) body->SetMass(1);
    if (dead()) {
        CheckNumber();
        if (nooftimes <= 2) {
            if (saveobj) saveobj->SetShown(true);
            FailSound();
        } else {
            CallLater("ReloadScene", 0.5f);
            FailSound();
        }
    } else {
        CallLater("CheckRotation", 0.4f);
        flipped = false;
    }
}

void Player::CheckRotation() {
    if (dead() || !player) return;
    GameManager* gm = GameManager::instance().Get();
    if (!gm) return;
    Vector3 e = player->transform().eulerAngles();
    bool tilted = (e.x > 60 && e.x < 300) || (e.z > 60 && e.z < 300);
    if (tilted) {
        GameManager::score() += 1;
        gm->IncreaseScore();
    } else {
        gm->IncreaseScore();
        eng::StoredSettings::AddInt(GameData::kCoinsKey, 1);
    }
}

void Player::CheckNumber() {
    if (test) return;
    test = true;
    no = std::min(no + 1, 7);
    if (notext && !buyprices.empty())
        notext->text = std::to_string(buyprices[std::min<size_t>(no - 1, buyprices.size() - 1)]);
}

void Player::NewSaveMe() {
    eng::Tween::PunchScale(savevideo, {.x = 0.1f, .y = 0.1f});
    eng::Ref<Player> self(this);
    game::calls::ShowRewarded([self] {
        if (Player* p = self.Get()) p->CallBackSaveMe();
    });
}

void Player::CallBackSaveMe() {
    nooftimes += 1;
    Revive();
}

void Player::SaveMe() {
    JJ_ASSERT(!buyprices.empty(), "Player.buyprices needs seven or more prices.");
    // Before any death of the run `no` is 0; the first price is the one shown then.
    size_t index = static_cast<size_t>(std::clamp(no - 1, 0, static_cast<int>(buyprices.size()) - 1));
    int price = buyprices[index];
    int coins = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
    if (coins - price >= 0) {
        eng::StoredSettings::SetInt(GameData::kCoinsKey, coins - price);
        eng::Debug::Log(std::to_string(coins - price));
        Revive();
    } else if (storeobj) {
        storeobj->SetShown(true);
        eng::Tween::ScaleTo(storeobj, {.x = 1, .y = 1, .time = 0.5f, .easetype = eng::EaseType::Spring});
    }
    test = false;
}

void Player::SaveClose() {
    eng::Tween::PunchScale(saveclose1, {.x = 0.1f, .y = 0.1f});
    CallLater("ReloadScene", 1.0f);
}

// A death does not stop the jump's timeline, so a revival can come while that jump still has steps
// pending. They belong to the jump that died: the stage work it still owed is done now (the next
// platform spawned, the one left behind destroyed at its time), and its landing resolution, landing
// test and the rest are dropped, so none of them scores, pays or resolves the next jump.
void Player::FinishDeadJump() {
    const bool shiftOwed = IsCallPending("CheckFlip") || IsCallPending("CreateObject");
    for (const char* step : {"TestMass", "CheckFlip", "CreateObject", "RemoveParent", "CheckRotation"})
        CancelCalls(step);
    if (IsCallPending("DestroyDummy")) {
        CancelCalls("DestroyDummy");
        if (eng::SceneObject* left = dummyobj.Get()) {
            ReleaseCharacterFrom(*left);
            world().Destroy(left, std::max(0.0f, launchedAt_ + kDummySeconds - eng::Time::time()));
        }
        dummyobj = nullptr;
    }
    if (shiftOwed) ShiftStageNow();
    alreadyremoved = true;
}

void Player::Revive() {
    FinishDeadJump();
    if (saveobj) saveobj->SetShown(false);
    eng::SceneObject* character = player.Get();
    eng::SceneObject* platform = sceneobjs[0].Get();
    if (character && platform) {
        // A one-way platform turns solid only once the character has left its pass band; a jump that
        // died inside the band (the plane meets a short jump there) left it passable, and the character
        // put on it would drop straight through.
        if (auto* band = platform->FindComponentInChildren<TestTrigger>()) band->MakeSolid();
        character->SetShown(true);
        eng::Tween::Stop(character); // the somersault of a jump that died early
        character->transform().SetLocalScale(Vector3::One());
        Vector3 p = platform->transform().position();
        character->transform().SetPosition({p.x, p.y + 0.5f, 0});
        character->transform().SetRotation(eng::Quaternion::Identity());
        // A revival within half a second of the fall finds the old body still there (the death
        // plane puts it away later): it is reused at rest instead of stacking a second body.
        auto* body = character->FindComponent<eng::Body>();
        if (!body) body = character->AddComponent<eng::Body>();
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->SetConstraints(eng::BodyConstraints::LockMoveZ);
    }
    flipped = false;
    dead() = false;
    test = false;
    // Any press begun before the revival is forgotten: its release must not relaunch with the old swipe.
    pressed = false;
    startpos = endpos = Vector3{};
}

void Player::ReloadScene() {
    eng::Scenes::Load("LevelComplete");
}

void Player::BottleSound() {
    PlayOnce(bottlesound);
}

void Player::FailSound() {
    PlayOnce(failsound);
}
