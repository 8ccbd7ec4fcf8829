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
class GameObject;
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
    int nooftimes = 1;     // 1 + video revivals this run
    float starttime = 0;   // game-clock time of the last press; 0 after each release
    float endtime = 0;     // seconds the current press has been held, capped at 0.05 at release
    eng::Vector3 startpos; // pointer at the press, normalised viewport
    eng::Vector3 endpos;   // pointer at the last held frame
    float diffx = 0, diffy = 0;
    eng::Ref<eng::GameObject> player; // the character in play; empty until the first launch
    bool flipped = false;
    bool pressed = false;
    bool alreadyremoved = false;
    float newpos = 0; // height the death plane rises to during the next jump
    eng::Ref<eng::GameObject> dummyobj;
    eng::Ref<eng::GameObject> createdobject;
    int no = 0; // deaths this run, capped at 7
    bool test = false;

    // --- set by the scene ---
    eng::Ref<eng::GameObject> savevideo, saveclose1, deadobj, storeobj, saveobj, startobj, firstobj;
    eng::AudioClip failsound, bottlesound, swipesound;
    std::vector<eng::Ref<eng::GameObject>> helpobj;    // at least 2
    std::vector<eng::Ref<eng::GameObject>> sceneobjs; // at least 2
    std::vector<eng::Template> objs;                   // at least 1
    std::vector<int> buyprices;                        // at least 7
    eng::Ref<eng::Text> notext;

    // --- process-wide ---
    static eng::Ref<Player> instance;
    static bool dead;
    static int dd;

    // --- the timeline, called by name ---
    void TestMass();
    void CheckFlip();
    void CreateObject();
    void DestroyDummy();
    void MoveandReplaceObjects();
    void RemoveParent();
    void CheckRotation();
    void CheckNumber();
    void NewSaveMe();
    void CallBackSaveMe();
    void SaveMe();
    void SaveClose();
    void ReloadScene();
    void BottleSound();
    void FailSound();

    void Start() override;
    void Update() override;
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;
    static void InspectStatics(nlohmann::json& fields);

    // Whether the second-chance panel is up (presses ignored, pause refused).
    bool SavePanelShown() const;

    // The launch speed a swipe gives, in world units per second: the formula the release applies,
    // caps included. Shared with the bot so that it aims with the game's own rule.
    static eng::Vector3 LaunchVelocity(float diffx, float diffy, float heldSeconds);
    static constexpr float kMinSwipe = 0.05f;   // normalised screen units; a launch needs more
    static constexpr float kMaxHold = 0.05f;    // seconds of hold that count
    static constexpr float kMaxDiffy = 0.1f;
    static constexpr float kExtraPull = 900.0f; // x frame time, newtons, downward, while flipped

private:
    void Launch();
    void Revive();
    void PlayOnce(const eng::AudioClip& clip);
    eng::AudioSource* Audio() const;
};
