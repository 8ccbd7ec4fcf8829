// SPDX-License-Identifier: MIT
// The stage of the game scene: the platform templates, the two start platforms and the death plane.
#include "game/DestroyObject.h"
#include "game/Deadtrigger.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/NewBehaviourScript.h"
#include "game/Rotate.h"
#include "game/icetrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace game {
namespace {
// Grippy, dead surfaces: a bottle that lands flat stops where it lands.
constexpr eng::PhysicMaterial kPlatformSurface{1.0f, 0.0f};

// A solid block whose top face is at its object's origin.
eng::BoxCollider* AddSlab(eng::GameObject* o, eng::Vector3 size) {
    auto* box = o->AddComponent<eng::BoxCollider>(size, eng::Vector3{0, -size.y / 2, 0});
    box->SetMaterial(kPlatformSurface);
    return box;
}

eng::GameObject* BuildPlatform(eng::World& w, const char* name, eng::Vector3 size) {
    eng::GameObject* root = w.CreateObject(name);
    AddSlab(root, size);
    root->AddComponent<NewBehaviourScript>();
    return root;
}

const eng::AudioClip& Sparkle() {
    static const eng::AudioClip clip = eng::ClipSynth::PickupSparkle();
    return clip;
}
} // namespace

// A wide, thin slab: the easy target.
eng::Template PlatformTemplate() {
    return {"Platform", [](eng::World& w) { return BuildPlatform(w, "Platform", {1.6f, 0.5f, 1.6f}); }};
}

// A narrow, tall block: a smaller landing face.
eng::Template PillarTemplate() {
    return {"Pillar", [](eng::World& w) { return BuildPlatform(w, "Pillar", {1.05f, 1.4f, 1.05f}); }};
}

// Sparkles left where a bonus piece was taken: they spin and go after a second.
eng::Template PickupEffectTemplate() {
    return {"PickupEffect", [](eng::World& w) {
                eng::GameObject* root = w.CreateObject("PickupEffect");
                root->AddComponent<DestroyObject>(1.0f);
                root->AddComponent<Rotate>();
                for (int i = 0; i < 4; ++i) {
                    eng::GameObject* spark = w.CreateObject("Spark");
                    spark->SetParent(root, false);
                    float a = static_cast<float>(i) * eng::kPi / 2;
                    spark->transform().SetLocalPosition({0.35f * std::cos(a), 0.1f * static_cast<float>(i % 2), 0.35f * std::sin(a)});
                    spark->transform().SetLocalScale({0.12f, 0.12f, 0.12f});
                }
                return root;
            }};
}

// The cube platform: the root carries the variant, `obj` is the block the character lands on (its
// top face at the root's origin, so shrinking it keeps the landing height), `ice` the bonus piece
// hovering where a landing character passes through it.
eng::Template CubeTemplate() {
    return {"Cube", [](eng::World& w) {
                eng::GameObject* root = w.CreateObject("Cube");
                eng::GameObject* obj = w.CreateObject("obj");
                obj->SetParent(root, false);
                AddSlab(obj, {1.3f, 1.3f, 1.3f});
                obj->AddComponent<NewBehaviourScript>();

                eng::GameObject* ice = w.CreateObject("ice");
                ice->SetParent(root, false);
                ice->transform().SetLocalPosition({0, 0.9f, 0});
                auto* sphere = ice->AddComponent<eng::SphereCollider>(0.35f);
                sphere->SetTrigger(true);
                ice->AddComponent<icetrigger>();
                ice->AddComponent<Rotate>();
                ice->SetActive(false);

                root->AddComponent<eng::AudioSource>();
                auto* cube = root->AddComponent<IceCube>();
                cube->obj = obj;
                cube->ice = ice;
                cube->effect = PickupEffectTemplate();
                cube->effectsound = Sparkle();
                return root;
            }};
}

Stage BuildStage(eng::World& world) {
    Stage s;
    s.objs = {PlatformTemplate(), CubeTemplate(), PillarTemplate()};
    s.startobj = world.Instantiate(PlatformTemplate(), {0, kStartHeight, 0}, eng::Quaternion::Identity());
    s.startobj->name = "StartPlatform";
    s.firstobj = world.Instantiate(PlatformTemplate(), kFirstTarget, eng::Quaternion::Identity());
    s.firstobj->name = "FirstPlatform";

    // Invisible: only its trigger matters. Thick enough that a fast fall cannot step over it.
    eng::GameObject* plane = world.CreateObject("DeadPlane");
    plane->transform().SetPosition({0, kPlaneRest, 0});
    auto* box = plane->AddComponent<eng::BoxCollider>(eng::Vector3{40, 1.0f, 10});
    box->SetTrigger(true);
    plane->AddComponent<Deadtrigger>();
    s.deadobj = plane;
    return s;
}

} // namespace game
