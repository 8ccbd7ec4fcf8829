// SPDX-License-Identifier: MIT
// The stage of the game scene: the platform templates, the two start platforms and the death plane.
#include "game/Burst.h"
#include "game/Deadtrigger.h"
#include "game/DestroyObject.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/NewBehaviourScript.h"
#include "game/Rotate.h"
#include "game/TestTrigger.h"
#include "game/icetrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Grippy, dead surfaces: a bottle that lands flat stops where it lands.
constexpr eng::PhysicMaterial kPlatformSurface{1.0f, 0.0f};

// How a platform is drawn: a bright cap that is the landing face and its edge, over a body a shade
// deeper and a little narrower, so that the top reads as a surface from every height on screen.
struct SlabLook {
    eng::Color cap, body;
};

// A solid block whose top face is at its object's origin. The collider is the cap's outline; the two
// shapes are drawing only.
eng::BoxCollider* AddSlab(eng::SceneObject* o, eng::Vector3 size, SlabLook look) {
    auto* box = o->AddComponent<eng::BoxCollider>(size, eng::Vector3{0, -size.y / 2, 0});
    box->SetMaterial(kPlatformSurface);
    const float capHeight = std::min(0.16f, size.y * 0.3f);
    constexpr float kInset = 0.08f; // each side of the body, under the cap's edge
    auto* cap = o->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Box, look.cap,
                                                    eng::Vector3{size.x, capHeight, size.z});
    cap->offset = {0, -capHeight / 2, 0};
    const float bodyHeight = size.y - capHeight;
    auto* body = o->AddComponent<eng::ShapeRenderer>(
        eng::ShapeKind::Box, look.body, eng::Vector3{size.x - 2 * kInset, bodyHeight, size.z - 2 * kInset});
    body->offset = {0, -capHeight - bodyHeight / 2, 0};
    return box;
}

// The colours of the button plates of the menu, as slabs.
constexpr SlabLook kTealSlab{{0.36f, 0.86f, 0.80f, 1}, {0.10f, 0.55f, 0.60f, 1}};
constexpr SlabLook kOrangeSlab{{1.0f, 0.80f, 0.34f, 1}, {0.93f, 0.50f, 0.14f, 1}};
constexpr SlabLook kIceSlab{{0.92f, 0.98f, 1.0f, 0.95f}, {0.55f, 0.80f, 0.98f, 0.88f}};

// Spawned platforms are one-way: the character flies up through a platform it passes under and lands
// on it on the way down. The landing block starts as a trigger; a wide, flat trigger band around the
// platform's level (from 1.4 under the top, clear of a character standing on the sunk platform, to
// 0.3 over it) makes the block solid 0.15 s after the character has left the band, over the top or,
// after a fall, under it. The death plane can take a short jump still inside the band, so a revival
// makes its platform solid at once.
void AddPassBand(eng::World& w, eng::SceneObject* root, eng::SceneObject* block) {
    constexpr float kBelow = 1.4f, kAbove = 0.3f;
    eng::SceneObject* band = w.CreateObject("PassBand");
    band->SetParent(root, false);
    band->AddComponent<eng::BoxCollider>(eng::Vector3{10, kBelow + kAbove, 4},
                                         eng::Vector3{0, (kAbove - kBelow) / 2, 0})
        ->SetTrigger(true);
    band->AddComponent<TestTrigger>()->obj = block;
    block->FindComponent<eng::BoxCollider>()->SetTrigger(true);
}

eng::SceneObject* BuildPlatform(eng::World& w, const char* name, eng::Vector3 size, SlabLook look,
                                bool oneWay = true) {
    eng::SceneObject* root = w.CreateObject(name);
    AddSlab(root, size, look);
    root->AddComponent<NewBehaviourScript>();
    if (oneWay) AddPassBand(w, root, root);
    return root;
}

const eng::AudioClip& Sparkle() {
    static const eng::AudioClip clip = eng::ClipSynth::PickupSparkle();
    return clip;
}
} // namespace

// A wide, thin slab: the easy target.
eng::Template PlatformTemplate() {
    return {"Platform", [](eng::World& w) {
                return BuildPlatform(w, "Platform", {1.6f, 0.5f, 1.6f}, kTealSlab);
            }};
}

// A narrow, tall block: a smaller landing face.
eng::Template PillarTemplate() {
    return {"Pillar", [](eng::World& w) {
                return BuildPlatform(w, "Pillar", {1.05f, 1.4f, 1.05f}, kOrangeSlab);
            }};
}

// Sparkles thrown out where a bonus piece was taken; they fall and fade within a second.
eng::Template PickupEffectTemplate() {
    return {"PickupEffect", [](eng::World& w) {
                return Burst::Spawn(w, "PickupEffect", eng::Vector3::Zero(), eng::Color{1.0f, 0.85f, 0.3f, 1},
                                    14, 3.0f);
            }};
}

// The cube platform: the root carries the variant, `obj` is the block the character lands on (its
// top face at the root's origin, so shrinking it keeps the landing height), `ice` the bonus piece
// hovering where a landing character passes through it.
eng::Template CubeTemplate() {
    return {"Cube", [](eng::World& w) {
                eng::SceneObject* root = w.CreateObject("Cube");
                eng::SceneObject* obj = w.CreateObject("obj");
                obj->SetParent(root, false);
                AddSlab(obj, {1.3f, 1.3f, 1.3f}, kIceSlab);
                obj->AddComponent<NewBehaviourScript>();
                AddPassBand(w, root, obj);

                eng::SceneObject* ice = w.CreateObject("ice");
                ice->SetParent(root, false);
                ice->transform().SetLocalPosition({0, 0.9f, 0});
                auto* sphere = ice->AddComponent<eng::SphereCollider>(0.35f);
                sphere->SetTrigger(true);
                ice->AddComponent<icetrigger>();
                ice->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Box, eng::Color{1.0f, 0.8f, 0.2f, 1},
                                                      eng::Vector3{0.4f, 0.4f, 0.4f});
                ice->AddComponent<Rotate>();
                ice->SetShown(false);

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
    // The two platforms the scene starts with are solid from the start; the first target stands far
    // enough aside that the climb towards it clears its underside.
    s.startobj = BuildPlatform(world, "StartPlatform", {1.6f, 0.5f, 1.6f}, kTealSlab, false);
    s.startobj->transform().SetPosition({0, kStartHeight, 0});
    s.firstobj = BuildPlatform(world, "FirstPlatform", {1.6f, 0.5f, 1.6f}, kTealSlab, false);
    s.firstobj->transform().SetPosition(kFirstTarget);

    // Invisible: only its trigger matters. Thick enough that a fast fall cannot step over it.
    eng::SceneObject* plane = world.CreateObject("DeadPlane");
    plane->transform().SetPosition({0, kPlaneRest, 0});
    auto* box = plane->AddComponent<eng::BoxCollider>(eng::Vector3{40, 1.0f, 10});
    box->SetTrigger(true);
    plane->AddComponent<Deadtrigger>();
    s.deadobj = plane;

    // The eye: fixed, since the stage scrolls by moving the platforms. It sees x from about -3.9 to
    // 3.9 and y from about -4 to 9 around the play plane z = 0.
    eng::SceneObject* eye = world.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 2.5f, -11});
    auto* camera = eye->AddComponent<eng::Camera>();
    camera->LookAt({0, 2.0f, 0});
    return s;
}

} // namespace game
