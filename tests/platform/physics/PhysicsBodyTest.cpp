// SPDX-License-Identifier: MIT
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

using namespace eng;
using namespace physics_test;

namespace {

// Advances a physics world frame by frame and checks how bodies fall, rest, answer forces, keep to
// constraints and sleep, against values worked out by hand. Single-scene tests use the fixture's
// world, which googletest builds anew for each test; the table-driven ones make a World per case
// so that no body or setting carries over. Forces and settings go in between frames and are judged
// by the state after later ones. The expected numbers rest on one 1/60 s step per frame at normal
// time scale, which the step-count tests check directly.
class PhysicsBodyTest : public ::testing::Test {
protected:
    World world;
};

// Seconds per physics step, so 60 frames make one simulated second.
constexpr float kDt = 1.0f / 60.0f;

} // namespace

TEST_F(PhysicsBodyTest, AFallingBoxComesToRestOnTopOfAStaticBox) {
    StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10}); // top at 0.5
    SceneObject* box = DynamicBox(world, "box", {0, 3, 0});
    // Half a second of free fall covers about 1.27 m, leaving the box near 1.73, still clear of
    // its resting height of 1.0.
    Frames(world, 30);
    EXPECT_LT(Y(box), 3.0f) << "the box falls";
    Frames(world, 150);
    EXPECT_NEAR(Y(box), 1.0f, 0.03f) << "a unit box rests with its centre half a unit above the top";
    EXPECT_LT(BodyOf(box).velocity().Length(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::Identity()), 1.0f);
}

TEST_F(PhysicsBodyTest, EachForceKindChangesVelocityByItsOwnRule) {
    struct Case {
        ForceKind mode;
        float expected; // x velocity after one step, for a push of 12 on a 2 kg body
    };
    // Force and Impulse divide by the mass, the other two ignore it; Force and Acceleration are
    // also spread over the step. So the push of 12 gives 0.1, 0.2, 6 and 12 m/s in turn.
    const Case cases[] = {
        {ForceKind::Force, 12.0f / 2 * kDt},
        {ForceKind::Acceleration, 12.0f * kDt},
        {ForceKind::Impulse, 12.0f / 2},
        {ForceKind::VelocityChange, 12.0f},
    };
    for (const Case& c : cases) {
        World w;
        SceneObject* go = DynamicBox(w, "b", {0, 0, 0});
        BodyOf(go).SetMass(2);
        BodyOf(go).SetUseGravity(false);
        BodyOf(go).AddForce({12, 0, 0}, c.mode);
        w.Frame();
        EXPECT_NEAR(BodyOf(go).velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
        w.Frame(); // nothing added: a continuous force acted for one step only
        EXPECT_NEAR(BodyOf(go).velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsBodyTest, AForceAddedEveryFrameActsOnEveryStepLikeTheExtraPullInFlight) {
    SceneObject* go = DynamicBox(world, "b", {0, 100, 0});
    const int frames = 30;
    for (int i = 0; i < frames; ++i) {
        BodyOf(go).AddForce({0, -900 * Time::deltaTime(), 0});
        world.Frame();
    }
    // The first AddForce ran before the first frame's clock tick, with a frame time of 0.
    float expected = -(9.81f * frames + 900 * kDt * (frames - 1)) * kDt;
    // Gravity acts on all 30 steps but the push of 900/60 = 15 on 29 of them: (9.81 * 30 + 15 *
    // 29) / 60 = 12.155 m/s downwards.
    EXPECT_NEAR(BodyOf(go).velocity().y, expected, 1e-3f);
}

TEST_F(PhysicsBodyTest, MassChangedAtRunTimeChangesTheResponseToAForce) {
    SceneObject* go = DynamicBox(world, "b", {0, 0, 0});
    BodyOf(go).SetUseGravity(false);
    BodyOf(go).AddForce({0, 0, 6});
    world.Frame();
    EXPECT_NEAR(BodyOf(go).velocity().z, 6 * kDt, 1e-4f);
    BodyOf(go).SetMass(3);
    // Without this reset the second reading would still hold the 0.1 m/s from the first push,
    // hiding the 6 / 3 / 60 = 0.033 m/s that the new mass gives.
    BodyOf(go).SetVelocity({});
    BodyOf(go).AddForce({0, 0, 6});
    world.Frame();
    EXPECT_NEAR(BodyOf(go).velocity().z, 2 * kDt, 1e-4f);
}

TEST_F(PhysicsBodyTest, GravityIsTheWorldsUnlessTurnedOffPerBody) {
    SceneObject* a = DynamicBox(world, "a", {0, 10, 0});
    SceneObject* b = DynamicBox(world, "b", {5, 10, 0});
    BodyOf(b).SetUseGravity(false);
    EXPECT_EQ(world.Get<PhysicsWorld>().gravity(), (Vector3{0, -9.81f, 0}));
    Frames(world, 60);
    EXPECT_NEAR(BodyOf(a).velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(Y(b), 10.0f);
    // The static call has to reach this test's world. Body a keeps its -9.81 m/s and gains 5 in
    // the next second, ending near -4.81.
    Physics::SetGravity({0, 5, 0});
    Frames(world, 60);
    EXPECT_NEAR(BodyOf(a).velocity().y, -9.81f + 5, 1e-3f);
    EXPECT_EQ(Y(b), 10.0f);
}

TEST_F(PhysicsBodyTest, FrozenAxesStayPutWhenAnOffCentreBodyHitsFromTheSide) {
    struct Case {
        BodyConstraints constraints;
        bool zMoves, turns;
    };
    const Case cases[] = {
        {BodyConstraints::None, true, true},
        {BodyConstraints::LockMoveZ, false, true},
        {BodyConstraints::LockTurn, true, false},
        {BodyConstraints::LockMoveZ | BodyConstraints::LockTurn, false, false},
    };
    for (const Case& c : cases) {
        World w;
        w.Get<PhysicsWorld>().SetGravity({});
        SceneObject* target = DynamicBox(w, "target", {0, 0, 0});
        BodyOf(target).SetConstraints(c.constraints);
        SceneObject* ball = w.CreateObject("ball");
        // At 6 m/s the ball reaches the target's side after about 0.21 s, close to the vertical
        // edge at z = 0.5 and 0.3 above the centre, so one hit both pushes the box along z and
        // turns it.
        ball->transform().SetPosition({-2, 0.3f, 1.2f});
        ball->AddComponent<SphereCollider>(0.25f);
        ball->AddComponent<Body>()->SetVelocity({6, 0, -3}); // aimed off-centre, across z
        Frames(w, 60);
        Vector3 p = target->transform().position();
        float turned = Quaternion::Angle(target->transform().rotation(), Quaternion::Identity());
        unsigned flags = static_cast<unsigned>(c.constraints);
        // Guards the frozen cases: a ball that missed would leave z and the rotation untouched and
        // let them pass for the wrong reason.
        EXPECT_GT(p.x, 0.05f) << "the hit landed, constraints " << flags;
        if (c.zMoves) {
            EXPECT_GT(std::fabs(p.z), 0.01f) << flags;
        } else {
            // Compared exactly, because a locked axis must not creep even by a rounding error.
            EXPECT_EQ(p.z, 0.0f) << flags;
        }
        if (c.turns) {
            EXPECT_GT(turned, 1.0f) << flags;
        } else {
            EXPECT_LT(turned, 1e-3f) << flags;
        }
    }
}

TEST_F(PhysicsBodyTest, TheSimulationFollowsTheScaledClock) {
    SceneObject* go = DynamicBox(world, "b", {0, 50, 0});
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    Frames(world, 10);
    EXPECT_EQ(physics.stepCount(), 10u);
    float y = Y(go);
    Vector3 v = BodyOf(go).velocity();

    // The scales are chosen so that each stage gives a whole number of steps: 30 * 0 = 0, then 20
    // * 0.5 = 10, then 5 * 2 = 10, for totals of 10, 20 and 30.
    world.clock().SetTimeScale(0);
    Frames(world, 30);
    EXPECT_EQ(physics.stepCount(), 10u) << "time scale 0: no steps";
    EXPECT_EQ(Y(go), y);
    EXPECT_EQ(BodyOf(go).velocity(), v);

    world.clock().SetTimeScale(0.5f);
    Frames(world, 20);
    EXPECT_EQ(physics.stepCount(), 20u) << "half speed: a step every other frame";
    world.clock().SetTimeScale(2);
    Frames(world, 5);
    EXPECT_EQ(physics.stepCount(), 30u) << "double speed: two steps a frame";
    EXPECT_LT(Y(go), y);
}

TEST_F(PhysicsBodyTest, ALongRunStepsOncePerFrameEvenAsTheClockSumDrifts) {
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    // 20000 frames are about five and a half minutes. Comparing inside the loop catches a skipped
    // step that a double step later makes up for, which a final total would miss.
    for (int i = 1; i <= 20000; ++i) {
        world.Frame();
        if (physics.stepCount() != static_cast<uint64_t>(i)) {
            FAIL() << "frame " << i << " ran " << physics.stepCount() << " steps in total";
        }
    }
}

TEST_F(PhysicsBodyTest, ARestingBodySleepsUnlessToldNotToAndWakesWhenItsSupportGoes) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    // Both boxes start at their resting height, 0.5 + 0.5, so the four seconds below go to falling
    // asleep and not to landing.
    SceneObject* sleeper = DynamicBox(world, "sleeper", {-2, 1.0f, 0});
    SceneObject* awake = DynamicBox(world, "awake", {2, 1.0f, 0});
    BodyOf(awake).SetCanSleep(false);
    Frames(world, 240);
    EXPECT_TRUE(BodyOf(sleeper).IsSleeping());
    EXPECT_FALSE(BodyOf(awake).IsSleeping());
    // Half a second without support drops a box about 1.27 m, from 1.0 to roughly -0.27, but only
    // if losing the ground wakes it.
    ground->SetShown(false);
    Frames(world, 30);
    EXPECT_LT(Y(sleeper), 0.5f) << "the sleeping body fell once the ground left";
    EXPECT_LT(Y(awake), 0.5f);
}

TEST_F(PhysicsBodyTest, EachColliderShapeRestsAtItsOwnHeight) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> add;
        float restY; // of the object's origin, on a floor whose top is at 0
    };
    // restY is the distance from the origin down to the lowest point of the shape. The capsule's
    // second number is its full height, so standing it rests at 1.0 / 2 and lying along x at its
    // radius; a unit box raised by 0.5 has its underside at the origin.
    const Case cases[] = {
        {"unit box", [](SceneObject* g) { g->AddComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](SceneObject* g) { g->AddComponent<SphereCollider>(0.3f); }, 0.3f},
        {"standing capsule", [](SceneObject* g) { g->AddComponent<CapsuleCollider>(0.25f, 1.0f); }, 0.5f},
        {"lying capsule", [](SceneObject* g) { g->AddComponent<CapsuleCollider>(0.25f, 1.0f, 0); }, 0.25f},
        {"box above its origin",
         [](SceneObject* g) {
             g->AddComponent<BoxCollider>(Vector3::One(), Vector3{0, 0.5f, 0});
         },
         0.0f},
        {"capsule and box neck",
         [](SceneObject* g) {
             // The capsule spans 0 to 0.8 and the neck 0.8 to 1.1, so the lower part alone carries
             // the object.
             g->AddComponent<CapsuleCollider>(0.2f, 0.8f, 1, Vector3{0, 0.4f, 0});
             g->AddComponent<BoxCollider>(Vector3{0.1f, 0.3f, 0.1f}, Vector3{0, 0.95f, 0});
         },
         0.0f},
    };
    for (const Case& c : cases) {
        World w;
        StaticBox(w, "floor", {0, -0.5f, 0}, {10, 1, 10});
        SceneObject* g = w.CreateObject(c.name);
        g->transform().SetPosition({0, 2, 0});
        c.add(g);
        // Keeps the upright shapes from toppling, which would change the height being measured.
        g->AddComponent<Body>()->SetConstraints(BodyConstraints::LockTurn);
        Frames(w, 150);
        EXPECT_NEAR(Y(g), c.restY, 0.03f) << c.name;
        EXPECT_NEAR(g->transform().position().x, 0.0f, 1e-3f) << c.name;
    }
}
