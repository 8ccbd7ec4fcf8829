// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <vector>

namespace eng {
class AudioSource;
class SceneObject;
class Text;
} // namespace eng

// The flip controller of the game scene: turns one upward swipe into a launch of the selected
// character, drives the jump timeline (delayed calls by method name on the game clock), keeps the
// platform column going, resolves and pays landings, and runs the second chance after a fall.
// Lives on the same object as GameManager, whose creation runs first; plays its sounds on the
// AudioSource of its own object.
class Player : public eng::Component {
    JJ_COMPONENT(Player)
public:
    Player();

    // --- run state ---
    JJ_FIELD(int, nooftimes) = 1;     // 1 + video revivals this run
    JJ_FIELD(float, starttime) = 0;   // game-clock time of the last press; 0 after each release
    JJ_FIELD(float, endtime) = 0;     // seconds the current press has been held, capped at 0.05 at release
    JJ_FIELD(eng::Vector3, startpos); // pointer at the press, normalised viewport
    JJ_FIELD(eng::Vector3, endpos);   // pointer at the last held frame
    JJ_FIELD(float, diffx) = 0;
    JJ_FIELD(float, diffy) = 0;
    JJ_FIELD(eng::Ref<eng::SceneObject>, player); // the character in play; empty until the first launch
    JJ_FIELD(bool, flipped) = false;
    JJ_FIELD(bool, pressed) = false;
    JJ_FIELD(bool, alreadyremoved) = false;
    JJ_FIELD(float, newpos) = 0; // height the death plane rises to during the next jump
    JJ_FIELD(eng::Ref<eng::SceneObject>, dummyobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, createdobject);
    JJ_FIELD(int, no) = 0; // deaths this run, capped at 7
    JJ_FIELD(bool, test) = false;

    // --- set by the scene ---
    JJ_FIELD(eng::Ref<eng::SceneObject>, savevideo);
    JJ_FIELD(eng::Ref<eng::SceneObject>, saveclose1);
    JJ_FIELD(eng::Ref<eng::SceneObject>, deadobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, storeobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, saveobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, startobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, firstobj);
    JJ_FIELD(eng::AudioClip, failsound);
    JJ_FIELD(eng::AudioClip, bottlesound);
    JJ_FIELD(eng::AudioClip, swipesound);
    JJ_FIELD(std::vector<eng::Ref<eng::SceneObject>>, helpobj);   // at least 2
    JJ_FIELD(std::vector<eng::Ref<eng::SceneObject>>, sceneobjs); // at least 2
    JJ_FIELD(std::vector<eng::Template>, objs);                   // at least 1
    JJ_FIELD(std::vector<int>, buyprices);                        // at least 7
    JJ_FIELD(eng::Ref<eng::Text>, notext);

    // --- process-wide ---
    JJ_INSTANCE(instance);
    JJ_CLASS_FIELD(bool, dead, false);
    JJ_CLASS_FIELD(int, dd, 1);

    // --- the timeline, called by name ---
    JJ_METHOD(void, TestMass)();
    JJ_METHOD(void, CheckFlip)();
    JJ_METHOD(void, CreateObject)();
    JJ_METHOD(void, DestroyDummy)();
    JJ_METHOD(void, MoveandReplaceObjects)();
    JJ_METHOD(void, RemoveParent)();
    JJ_METHOD(void, CheckRotation)();
    JJ_METHOD(void, CheckNumber)();
    JJ_METHOD(void, NewSaveMe)();
    JJ_METHOD(void, CallBackSaveMe)();
    JJ_METHOD(void, SaveMe)();
    JJ_METHOD(void, SaveClose)();
    JJ_METHOD(void, ReloadScene)();
    JJ_METHOD(void, BottleSound)();
    JJ_METHOD(void, FailSound)();

    void OnStarted() override;
    void OnFrame() override;

    // Whether the second-chance panel is up (presses ignored, pause refused).
    bool SavePanelShown() const;

    // The launch speed a swipe gives, in world units per second: the formula the release applies,
    // caps included. The launch sets the body's velocity with it and the bot aims with it.
    static eng::Vector3 LaunchVelocity(float diffx, float diffy, float heldSeconds);
    static constexpr float kMinSwipe = 0.05f; // normalised screen units; a launch needs more
    static constexpr float kMaxHold = 0.05f;  // seconds of hold that count
    static constexpr float kMaxDiffy = 0.1f;
    // Sideways speed per (screen width x second held); upward speed per screen height swiped.
    static constexpr float kSideGain = 350.0f;
    static constexpr float kUpGain = 180.0f;
    static constexpr float kExtraPull = 900.0f; // x frame time, newtons, downward, while flipped

private:
    void Launch();
    void Revive();
    // Settles the jump that died before a revival (see Player.cpp).
    void FinishDeadJump();
    // The stage shift of CreateObject done at once, without scheduling a landing resolution.
    void ShiftStageNow();
    // Unparents the character if it rides `platform`, so that destroying the platform spares it.
    void ReleaseCharacterFrom(eng::SceneObject& platform);
    void PlayOnce(const eng::AudioClip& clip);
    eng::AudioSource* Audio() const;

    float launchedAt_ = 0;       // game-clock time of the last launch
    bool pressOnButton_ = false; // the current press began on a shown button: it is the button's
};
