// SPDX-License-Identifier: MIT
// The twelve characters of the carousel: bottle-like bodies (a flat-bottomed box with a rounded neck)
// that differ in proportions and colour, 2 units apart in the strip, character 1 free and the others
// priced upward.
#include "game/GameScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ShapeRenderer.h"

#include <array>
#include <string>

namespace game {

struct CharacterLook {
    const char* name;
    float width;      // of the square body
    float bodyHeight; // flat base to shoulder
    float neckRadius;
    float neckLength; // caps included
    eng::Color color;
    int price; // coins
};

namespace {
constexpr std::array<CharacterLook, kRosterSize> kLooks{{
    {"Cola", 0.36f, 0.70f, 0.10f, 0.35f, {0.45f, 0.18f, 0.08f, 1}, 0},
    {"Milk", 0.42f, 0.62f, 0.14f, 0.30f, {0.96f, 0.96f, 0.92f, 1}, 50},
    {"Ketchup", 0.38f, 0.68f, 0.12f, 0.32f, {0.85f, 0.10f, 0.08f, 1}, 100},
    {"Honey", 0.46f, 0.55f, 0.16f, 0.28f, {0.95f, 0.68f, 0.12f, 1}, 150},
    {"Potion", 0.44f, 0.50f, 0.09f, 0.45f, {0.55f, 0.20f, 0.80f, 1}, 200},
    {"Perfume", 0.40f, 0.48f, 0.12f, 0.25f, {0.98f, 0.55f, 0.75f, 1}, 300},
    {"Jam", 0.50f, 0.52f, 0.18f, 0.22f, {0.62f, 0.05f, 0.22f, 1}, 400},
    {"Olive", 0.34f, 0.78f, 0.09f, 0.30f, {0.42f, 0.55f, 0.15f, 1}, 500},
    {"Ink", 0.40f, 0.45f, 0.13f, 0.20f, {0.10f, 0.14f, 0.45f, 1}, 650},
    {"Sauce", 0.36f, 0.74f, 0.10f, 0.34f, {0.95f, 0.45f, 0.10f, 1}, 800},
    {"Juice", 0.40f, 0.66f, 0.12f, 0.30f, {1.00f, 0.88f, 0.20f, 1}, 1000},
    {"Lava", 0.38f, 0.72f, 0.11f, 0.33f, {1.00f, 0.30f, 0.05f, 1}, 1500},
}};

constexpr float kSpacing = 2;
constexpr float kShrunk = 0.8f; // unselected characters in the strip
constexpr eng::PhysicMaterial kGlass{1.0f, 0.0f};
} // namespace

eng::SceneObject* BuildCharacter(eng::World& world, int index) {
    const CharacterLook& look = kLooks[static_cast<size_t>(index)];
    eng::SceneObject* o = world.CreateObject(look.name);
    o->tag = "Player";
    const float base = -kCharacterBaseOffset;
    auto* body = o->AddComponent<eng::BoxCollider>(eng::Vector3{look.width, look.bodyHeight, look.width},
                                                   eng::Vector3{0, base + look.bodyHeight / 2, 0});
    body->SetMaterial(kGlass);
    // The neck overlaps the shoulder a little so the two pieces read as one bottle.
    float neckCentre = base + look.bodyHeight + look.neckLength / 2 - look.neckRadius * 0.5f;
    auto* neck = o->AddComponent<eng::CapsuleCollider>(look.neckRadius, look.neckLength, 1,
                                                       eng::Vector3{0, neckCentre, 0});
    neck->SetMaterial(kGlass);
    float height = look.bodyHeight + look.neckLength - look.neckRadius * 0.5f;
    auto* shape = o->AddComponent<eng::ShapeRenderer>(eng::ShapeKind::Bottle, look.color,
                                                      eng::Vector3{look.width, height, look.width});
    shape->offset = {0, base + height / 2, 0};
    return o;
}

Roster BuildRoster(eng::World& world) {
    Roster r;
    eng::SceneObject* holder = world.CreateObject("playersholder");
    holder->transform().SetPosition({0, kStartHeight + kCharacterBaseOffset, 0});
    r.holder = holder;
    for (int i = 0; i < kRosterSize; ++i) {
        eng::SceneObject* c = BuildCharacter(world, i);
        c->SetParent(holder, false);
        c->transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0, 0});
        c->transform().SetLocalScale({kShrunk, kShrunk, 1});
        r.players.push_back(c);
        r.prices.push_back(kLooks[static_cast<size_t>(i)].price);
    }
    return r;
}

} // namespace game
