// SPDX-License-Identifier: MIT
// The stage builder's shift, the cube variants, the bonus piece and the other props and triggers.
#include "game/Deadtrigger.h"
#include "game/DestroyObject.h"
#include "game/GameBot.h"
#include "game/GameScene.h"
#include "game/IceCube.h"
#include "game/Rotate.h"
#include "game/TestTrigger.h"
#include "game/icetrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "tests/game/GameFixture.h"

#include <map>
#include <set>

namespace gametest {
namespace {

class GameStageTest : public GameWorld {
protected:
    // A cube platform of the wanted variant (the variant is drawn at creation; draw until it comes).
    eng::SceneObject* Cube(int variant, eng::Vector3 at) {
        for (int i = 0; i < 200; ++i) {
            eng::SceneObject* c = world().Spawn(game::CubeTemplate(), at, eng::Quaternion::Identity());
            if (c->FindComponent<IceCube>()->no == variant) return c;
            world().Destroy(c);
        }
        ADD_FAILURE() << "variant " << variant << " never drawn";
        return nullptr;
    }
    // A dynamic box with that tag, moving at `velocity` without gravity, for passing through triggers.
    eng::SceneObject* Probe(const char* tag, eng::Vector3 at, eng::Vector3 velocity) {
        eng::SceneObject* o = world().CreateObject("Probe");
        o->tag = tag;
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>(eng::Vector3{0.3f, 0.3f, 0.3f});
        auto* body = o->AddComponent<eng::Body>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return o;
    }
};

TEST_F(GameStageTest, EveryVariantIsDrawnAndOnlyTheBonusVariantShowsThePiece) {
    StartGame();
    std::map<int, int> seen;
    for (int i = 0; i < 140; ++i) {
        eng::SceneObject* c = world().Spawn(game::CubeTemplate(), {0, 30, 0}, eng::Quaternion::Identity());
        auto* cube = c->FindComponent<IceCube>();
        ++seen[cube->no];
        EXPECT_EQ(cube->ice->shownFlag(), cube->no == IceCube::kBonus) << "variant " << cube->no;
        world().Destroy(c);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 6);
}

struct VariantCase {
    const char* name;
    int variant;
    float scaleAfter; // obj's x and y scale 0.5 s after creation
    bool slides;
    bool keepsRider; // the character stays attached after RemoveParent
};

class GameCubeVariant : public GameStageTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(GameCubeVariant, ShrinksSlidesOrStaysAndKeepsItsRiderOnlyWhenSliding) {
    const VariantCase& c = GetParam();
    StartGame();
    eng::SceneObject* root = Cube(c.variant, {0, 30, 0});
    ASSERT_NE(root, nullptr);
    auto* cube = root->FindComponent<IceCube>();
    Seconds(0.5);
    eng::Vector3 s = cube->obj->transform().localScale();
    EXPECT_NEAR(s.x, c.scaleAfter, 1e-4f);
    EXPECT_NEAR(s.y, c.scaleAfter, 1e-4f);
    EXPECT_NEAR(s.z, 1.0f, 1e-4f);
    float x = cube->obj->transform().localPosition().x;
    if (c.slides) {
        EXPECT_NEAR(x, -0.5f, 0.02f) << "it starts towards negative x at 1 unit per second";
        float lo = 0, hi = 0;
        for (int f = 0; f < 240; ++f) {
            Frames(1);
            float now = cube->obj->transform().localPosition().x;
            lo = std::min(lo, now);
            hi = std::max(hi, now);
        }
        EXPECT_NEAR(lo, -0.5f, 0.04f);
        EXPECT_NEAR(hi, 0.5f, 0.04f);
    } else {
        EXPECT_EQ(x, 0.0f);
    }

    // The landing resolution on this cube: only the sliding variant keeps the character on its part.
    player().sceneobjs[0] = root;
    player().player = &Character();
    Character().SetParent(cube->obj.Get(), true);
    player().alreadyremoved = false;
    player().RemoveParent();
    EXPECT_EQ(Character().parent(), c.keepsRider ? cube->obj.Get() : nullptr);
    EXPECT_FALSE(player().flipped);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, GameCubeVariant,
    ::testing::Values(VariantCase{"Plain0", 0, 1, false, false}, VariantCase{"Plain1", 1, 1, false, false},
                      VariantCase{"Sliding", 2, 1, true, true}, VariantCase{"Shrunk", 3, 0.6f, false, false},
                      VariantCase{"Bonus", 4, 1, false, false}, VariantCase{"Plain6", 6, 1, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The shift onto a cube attaches the character to the cube's part, whatever the variant.
TEST_F(GameStageTest, TheShiftAttachesTheCharacterToTheCubesPart) {
    StartGame();
    eng::SceneObject* root = Cube(0, {0.5f, 2.0f, 0});
    ASSERT_NE(root, nullptr);
    player().sceneobjs[0] = root;
    player().player = &Character();
    player().CreateObject();
    EXPECT_EQ(Character().parent(), root->FindComponent<IceCube>()->obj.Get());
    Seconds(0.25);
    EXPECT_NEAR(root->transform().position().y, -1.0f, 1e-4f);
}

// Spawned platforms are one-way: a jump from right under one flies up through it and lands on it.
TEST_F(GameStageTest, ASpawnedPlatformIsPassedFromBelowAndLandedOnFromAbove) {
    StartGame();
    eng::SceneObject* above =
        world().Spawn(game::PlatformTemplate(), {0, 2.0f, 0}, eng::Quaternion::Identity());
    player().createdobject = above; // the next target, straight overhead
    auto* block = above->FindComponent<eng::BoxCollider>();
    EXPECT_TRUE(block->isTrigger());
    auto plan = game::GameBot::Plan(player(), 1.0f);
    ASSERT_TRUE(plan);
    Swipe(plan->from, plan->to, plan->seconds);
    Seconds(0.7);
    EXPECT_FALSE(block->isTrigger()) << "solid once the character is over it";
    Seconds(1.5);
    EXPECT_FALSE(Player::dead());
    EXPECT_EQ(Character().parent(), above);
    EXPECT_EQ(GameManager::score(), 1);
    EXPECT_EQ(Coins(), 1);
}

TEST_F(GameStageTest, WithOneTemplateEveryPlatformIsACopyOfIt) {
    StartGame();
    player().objs = {game::PillarTemplate()};
    std::set<std::string> names;
    for (int i = 0; i < 12; ++i) {
        player().MoveandReplaceObjects();
        Seconds(0.35);
        names.insert(player().createdobject->name);
        eng::Vector3 p = player().createdobject->transform().position();
        EXPECT_GE(p.x, -1.7f);
        EXPECT_LE(p.x, 1.7f);
        EXPECT_GE(p.y, 1.5f);
        EXPECT_LE(p.y, 3.2f);
        EXPECT_NEAR(player().newpos, p.y - 1, 1e-5f);
    }
    EXPECT_EQ(names, std::set<std::string>{"Pillar"});
}

TEST_F(GameStageTest, APlatformLeftBehindFallsForASecondAndGoesWithWhatIsOnIt) {
    StartGame();
    eng::Ref<eng::SceneObject> start = player().startobj;
    eng::SceneObject* rider = world().CreateObject("Rider");
    rider->SetParent(start.Get(), false);
    eng::Ref<eng::SceneObject> riderRef(rider);
    Swipe({0.5f, 0.3f}, {0.55f, 0.39f}, 0.1f);
    float y0 = start->transform().position().y;
    Seconds(0.9);
    ASSERT_TRUE(start);
    EXPECT_LT(start->transform().position().y, y0 - 2.0f) << "it falls under gravity";
    Seconds(0.2);
    EXPECT_FALSE(start);
    EXPECT_FALSE(riderRef);
}

TEST_F(GameStageTest, TheBonusPieceScoresFiveEvenWhenTheJumpThenFails) {
    StartGame();
    // A bonus piece right in the path of a jump too weak to reach the target.
    eng::SceneObject* root = Cube(IceCube::kBonus, {3.0f, 0.5f, 0});
    ASSERT_NE(root, nullptr);
    eng::Ref<eng::SceneObject> ice = root->FindComponent<IceCube>()->ice;
    ice->transform().SetPosition({0, 1.2f, 0});
    Frames(1);
    Swipe({0.5f, 0.3f}, {0.5f, 0.36f}, 0.1f);
    for (int f = 0; f < 120 && !Player::dead(); ++f)
        Frames(1);
    ASSERT_TRUE(Player::dead());
    EXPECT_EQ(GameManager::score(), 5);
    EXPECT_EQ(eng::StoredSettings::GetInt("BestScore"), 5);
    EXPECT_EQ(gm().scoretext->text, "5");
    EXPECT_FALSE(ice) << "consumed";
    EXPECT_EQ(Played("sparkle"), 1);
    EXPECT_NE(world().FindAny("PickupEffect"), nullptr);
    Seconds(1.1);
    EXPECT_EQ(world().FindAny("PickupEffect"), nullptr) << "the effect destroys itself after its time";
}

struct PassCase {
    const char* name;
    const char* tag;
    bool counts;
};

class GameTriggerPassing : public GameStageTest, public ::testing::WithParamInterface<PassCase> {};

// Only the tag "Player" (exactly) sets off the death plane and the bonus piece.
TEST_P(GameTriggerPassing, OnlyThePlayerTagSetsOffTheTriggers) {
    const PassCase& c = GetParam();
    StartGame();
    eng::SceneObject* root = Cube(IceCube::kBonus, {-3.0f, 10.0f, 0});
    ASSERT_NE(root, nullptr);
    eng::Ref<eng::SceneObject> ice = root->FindComponent<IceCube>()->ice;
    Probe(c.tag, {-6, 10.9f, 0}, {12, 0, 0}); // through the piece, above the block
    Probe(c.tag, {6, -3.0f, 0}, {0, -12, 0}); // down through the death plane at -5
    Seconds(1.0);
    EXPECT_EQ(GameManager::score(), c.counts ? 5 : 0);
    EXPECT_EQ(static_cast<bool>(ice), !c.counts);
    EXPECT_EQ(Player::dead(), c.counts);
}

INSTANTIATE_TEST_SUITE_P(Tags, GameTriggerPassing,
                         ::testing::Values(PassCase{"Player", "Player", true},
                                           PassCase{"Untagged", "Untagged", false},
                                           PassCase{"LowerCase", "player", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A one-way surface: the trigger volume makes its paired collider solid 0.15 s after the character
// has left it, and not for anything else.
TEST_F(GameStageTest, TestTriggerMakesItsColliderSolidAfterThePlayerHasPassed) {
    for (const char* tag : {"Player", "Untagged"}) {
        eng::SceneObject* surface = world().CreateObject("OneWay");
        auto* solid = surface->AddComponent<eng::BoxCollider>(eng::Vector3{2, 0.2f, 2});
        solid->SetTrigger(true);
        eng::SceneObject* volume = world().CreateObject("OneWayVolume");
        volume->AddComponent<eng::BoxCollider>(eng::Vector3{2, 1, 2})->SetTrigger(true);
        volume->AddComponent<TestTrigger>()->obj = surface;
        Probe(tag, {0, -2, 0}, {0, 8, 0});
        Seconds(0.35); // passes the volume at about 0.2 s
        EXPECT_TRUE(solid->isTrigger()) << tag;
        Seconds(0.2);
        EXPECT_EQ(solid->isTrigger(), std::string(tag) != "Player") << tag;
        for (auto* o : {surface, volume})
            world().Destroy(o);
        Frames(1);
    }
}

TEST_F(GameStageTest, RotateSpinsAHundredDegreesPerSecondAboutTheVertical) {
    eng::SceneObject* o = world().CreateObject("Spinner");
    o->transform().SetEulerAngles({10, 20, 0});
    o->AddComponent<Rotate>();
    Seconds(0.5);
    eng::Vector3 e = o->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-2f);
    EXPECT_NEAR(e.y, 20 + 50, 100 / 60.0f + 0.01f); // 30 frames, give or take the first
}

TEST_F(GameStageTest, DestroyObjectRemovesItsObjectAfterItsTime) {
    eng::SceneObject* o = world().CreateObject("Timed");
    o->AddComponent<DestroyObject>(0.5f);
    eng::Ref<eng::SceneObject> ref(o);
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace gametest
