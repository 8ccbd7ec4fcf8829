// SPDX-License-Identifier: MIT
#include "PhysicsFixture.h"

#include <cmath>

using namespace eng;
using namespace physics_test;

namespace {

// Moves its object by `velocity` every frame, the way a tween or a game script does.
class Mover : public Component {
    JJ_COMPONENT(Mover)
public:
    explicit Mover(Vector3 v) : velocity(v) {}
    // Public so that a test can stop the motion by zeroing it while the component stays in place.
    Vector3 velocity;
    // Scaling by the frame time makes the velocity units per second: at 60 frames a second, 20
    // units per second is a third of a unit each frame.
    void OnFrame() override {
        transform().SetPosition(transform().position() + velocity * Time::deltaTime());
    }
};

class PhysicsMotionTest : public ::testing::Test {
protected:
    World world;
};

} // namespace

TEST_F(PhysicsMotionTest, AStaticPlatformMovedByAScriptCarriesARestingBody) {
    struct Case {
        const char* name;
        Vector3 velocity;
    };
    const Case cases[] = {{"down", {0, -1.5f, 0}}, {"sideways", {1.0f, 0, 0}}, {"up", {0, 1.0f, 0}}};
    for (const Case& c : cases) {
        // Each case gets its own world, so the bodies of one direction cannot disturb the next.
        World w;
        SceneObject* platform = StaticBox(w, "platform", {0, 0, 0}, {3, 0.5f, 3});
        // The platform's top is at 0.25 and the box is 0.5 from centre to bottom, so at 0.75 it
        // starts out just touching.
        SceneObject* box = DynamicBox(w, "box", {0, 0.75f, 0});
        // Kept awake so that the box is being simulated at the moment the platform starts to move.
        BodyOf(box).SetCanSleep(false);
        Frames(w, 60);
        // Positions are compared relative to the platform, so the same checks serve for down,
        // sideways and up.
        Vector3 resting = box->transform().position() - platform->transform().position();
        platform->AddComponent<Mover>(c.velocity);
        // Friction takes a moment to bring the box up to speed (a slip of ~0.14 m sideways), then it
        // is carried without slipping.
        Frames(w, 30);
        Vector3 carried = box->transform().position() - platform->transform().position();
        EXPECT_NEAR(carried.x, resting.x, 0.2f) << c.name;
        // A second of further riding is measured from the already carried position, which leaves
        // the start-up slip out and allows the much tighter 0.01.
        Frames(w, 60);
        Vector3 now = box->transform().position() - platform->transform().position();
        EXPECT_NEAR(now.x, carried.x, 0.01f) << c.name << ": no more slipping";
        EXPECT_NEAR(now.y, resting.y, 0.05f) << c.name << ": still resting on the platform";
        // Only x is compared; for the vertical cases the expected value is 0, meaning no sideways
        // drift.
        EXPECT_NEAR(BodyOf(box).velocity().x, c.velocity.x, 0.1f) << c.name << ": moves with it";
    }
}

TEST_F(PhysicsMotionTest, AStaticColliderJumpingOntoABodyPushesItAsideWithoutFlingingIt) {
    // A platform dropped in from high up, as the stage drops new ones, lands across a body in flight.
    struct Case {
        const char* name;
        float fromY;
        bool flung;
    };
    // The slab ends at the same place in both cases and only the length of the jump differs. In
    // one step of 1/60 s, 0.4 m is 24 m/s and counts as real motion that hits the body; 3 m would
    // be 180 m/s and must not be passed on as speed.
    for (const Case c :
         {Case{"tweened down 0.4 m in a step", 1.1f, true}, Case{"dropped 3 m in a step", 3.7f, false}}) {
        World w;
        // Without gravity, whatever speed the body has at the end came from the slab.
        w.Get<PhysicsWorld>().SetGravity({});
        SceneObject* body = DynamicBox(w, "body", {0, 0, 0});
        SceneObject* slab = StaticBox(w, "slab", {0, c.fromY, 0}, {3, 0.5f, 3});
        // Runs once with the slab at its starting height, so the move that follows is a change
        // between two steps and not its first placement.
        w.Frame();
        slab->transform().SetPosition({0, 0.7f, 0}); // overlaps the body's top by 5 cm
        Frames(w, 2);
        float speed = BodyOf(body).velocity().Length();
        if (c.flung) {
            EXPECT_GT(speed, 10.0f) << c.name << ": hit at the speed it moved";
        } else {
            EXPECT_LT(speed, 3.0f) << c.name << ": only pushed out of the way";
        }
    }
}

TEST_F(PhysicsMotionTest, AddingABodyToAStaticBoxMakesItFallAndRemovingItLeavesItStatic) {
    SceneObject* box = StaticBox(world, "box", {0, 10, 0}, Vector3::One());
    Frames(world, 30);
    // Exact equality is meant: a static object must not be moved at all, not even by rounding.
    EXPECT_EQ(Y(box), 10.0f) << "static while it has no body";

    auto* body = box->AddComponent<Body>();
    Frames(world, 30);
    // 30 frames are 0.5 s, so the drop is about 1.23 and y about 8.77. The tolerance covers the
    // difference between stepwise integration and the formula.
    EXPECT_NEAR(Y(box), 10 - 0.5f * 9.81f * 0.25f, 0.1f) << "half a second of free fall";
    EXPECT_EQ(world.Get<PhysicsWorld>().simulatedObjectCount(), 1u);

    // Destroys only the component; the box and its collider live on. The height is read after the
    // next frame, when the removal has taken effect.
    world.Destroy(body);
    world.Frame();
    float stopped = Y(box);
    Frames(world, 60);
    EXPECT_EQ(Y(box), stopped) << "static again where it was";
    EXPECT_EQ(box->FindComponent<Body>(), nullptr);
    // The count is the same with and without the Body, since a lone collider is still a simulated
    // object.
    EXPECT_EQ(world.Get<PhysicsWorld>().simulatedObjectCount(), 1u) << "the collider stayed";

    // Starts with its centre 2 above the static box, so there is a gap of 1 to fall. Two unit
    // cubes at rest have their centres 1 apart.
    SceneObject* dropped = DynamicBox(world, "dropped", {0, stopped + 2, 0});
    Frames(world, 120);
    EXPECT_NEAR(Y(dropped), stopped + 1.0f, 0.03f) << "the static box still collides";
}

TEST_F(PhysicsMotionTest, AStaticColliderOnAChildJoinsABodyAddedToItsParent) {
    SceneObject* platform = world.CreateObject("platform");
    platform->transform().SetPosition({0, 5, 0});
    SceneObject* part = world.CreateObject("part");
    // Passing false leaves the local pose alone, so the part sits at the platform's origin, at
    // height 5, instead of keeping its old world position.
    part->SetParent(platform, false);
    part->AddComponent<BoxCollider>();
    // Lets the collider be simulated as static first, so adding the Body has to move an existing
    // collider over to it.
    Frames(world, 10);
    platform->AddComponent<Body>();
    Frames(world, 30);
    // Half a second of free fall is about 1.23, which takes the part from 5 to roughly 3.77.
    EXPECT_LT(part->transform().position().y, 4.0f) << "the child's collider falls with the new body";
    // The part must follow through its parent; if physics also moved it directly, its local
    // position would drift from zero.
    EXPECT_NEAR(part->transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsMotionTest, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    SceneObject* box = DynamicBox(world, "box", {0, 0, 0});
    // With gravity off the velocity stays constant, so the pose after the teleport can be
    // predicted closely.
    BodyOf(box).SetUseGravity(false);
    BodyOf(box).SetVelocity({1, 0, 0});
    Frames(world, 10);
    box->transform().SetPosition({50, 5, 0});
    box->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    world.Frame();
    // The frame after the teleport also moves the box on by its own velocity: 1 unit per second
    // for 1/60 s, giving about 50.0167.
    EXPECT_NEAR(box->transform().position().x, 50 + 1.0f / 60, 1e-4f);
    EXPECT_NEAR(Y(box), 5.0f, 1e-5f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::Euler(0, 0, 90)), 0.01f);
    EXPECT_NEAR(BodyOf(box).velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsMotionTest, ABodyAttachedToAMovingPlatformRidesAlongAndDetachingChangesNothing) {
    SceneObject* platform = StaticBox(world, "platform", {0, 3, 0}, {2, 0.5f, 2});
    SceneObject* player = DynamicBox(world, "player", {0.3f, 3.75f, 0});
    Frames(world, 60);
    player->SetParent(platform); // the landing contact attaches the character, world pose kept
    // Taken after attaching, as the reference for whether the player stays put relative to the
    // platform.
    Vector3 local = player->transform().localPosition();
    // Sink fast, as the stage does: 4 units in 0.2 s, far faster than the body could fall.
    auto* mover = platform->AddComponent<Mover>(Vector3{0, -20, 0});
    Frames(world, 12);
    platform->FindComponent<Mover>()->velocity = {};
    Frames(world, 30);
    EXPECT_NEAR(Y(platform), 3 - 4.0f, 1e-3f);
    // In 0.2 s free fall covers only about 0.2, so a player left to gravity would be far above a
    // platform that sank 4. Only following the parent keeps the local height.
    EXPECT_NEAR(player->transform().localPosition().y, local.y, 0.05f) << "rode down on the platform";
    EXPECT_NEAR(player->transform().localPosition().x, local.x, 0.02f);

    Vector3 before = player->transform().position();
    player->SetParent(nullptr); // world pose kept
    world.Frame();
    EXPECT_NEAR(Vector3::Distance(player->transform().position(), before), 0.0f, 1e-3f);
    // The fast sinking must not be left behind as velocity that shows up once the player is
    // detached.
    EXPECT_LT(BodyOf(player).velocity().Length(), 0.2f);
    (void)mover;
}

TEST_F(PhysicsMotionTest, ScaleChangesResizeCollidersOnTheObjectAndBelowAScaledParent) {
    struct Case {
        const char* name;
        bool onParent;
    };
    for (const Case c : {Case{"own scale", false}, Case{"parent scale", true}}) {
        World w;
        SceneObject* holder = w.CreateObject("holder");
        SceneObject* block = StaticBox(w, "block", {0, 0, 0}, Vector3::One());
        block->SetParent(holder);
        // Either the block itself or its parent is scaled. Both give the collider the same world
        // size, so the expected heights are shared.
        SceneObject* scaled = c.onParent ? holder : block;
        scaled->transform().SetLocalScale({4, 2, 4}); // top at 1.0
        SceneObject* box = DynamicBox(w, "box", {0, 3, 0});
        // Kept awake so that the box can drop when the block shrinks beneath it.
        BodyOf(box).SetCanSleep(false);
        Frames(w, 90);
        // The unit box rests half its height above the block's top: 1.0 + 0.5 here, and 0.3 + 0.5
        // after the shrink.
        EXPECT_NEAR(Y(box), 1.5f, 0.03f) << c.name;
        scaled->transform().SetLocalScale({4, 0.6f, 4}); // top at 0.3
        Frames(w, 90);
        EXPECT_NEAR(Y(box), 0.8f, 0.03f) << c.name;
    }
}

TEST_F(PhysicsMotionTest, AKinematicBodyMovedByItsTransformPushesDynamicBodies) {
    StaticBox(world, "ground", {0, 0, 0}, {20, 1, 20});
    // The ground's top is at 0.5, so unit cubes centred at 1.0 stand on it. The pusher starts 2 to
    // the left of the box and touches it after 1 unit of travel.
    SceneObject* pusher = StaticBox(world, "pusher", {-2, 1.0f, 0}, Vector3::One());
    pusher->AddComponent<Body>()->SetKinematic(true);
    pusher->AddComponent<Mover>(Vector3{2, 0, 0});
    SceneObject* box = DynamicBox(world, "box", {0, 1.0f, 0});
    Frames(world, 120);
    // Two seconds at 2 units per second take it from -2 to 2; the box in its way must not slow it
    // down.
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-3f) << "the kinematic body goes where it is put";
    // Two touching unit cubes have centres 1 apart, so the box should be at about 3.
    EXPECT_GT(box->transform().position().x, 2.9f) << "and pushes the box ahead of it";
}

TEST_F(PhysicsMotionTest, ReparentingAColliderUnderABodyMakesItPartOfThatBodyAndBack) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {20, 1, 20});
    auto* groundRec = ground->AddComponent<ContactRecorder>();
    SceneObject* carrier = DynamicBox(world, "carrier", {0, 1.0f, 0});
    // Locks turning so that the cargo, attached 3 to one side, cannot make the carrier tip and
    // break the contacts counted below.
    BodyOf(carrier).SetConstraints(BodyConstraints::LockTurn);
    SceneObject* cargo = StaticBox(world, "cargo", {3, 1.0f, 0}, Vector3::One()); // on the ground, static
    Frames(world, 30);
    // Only the carrier is reported: cargo and ground are touching too, but both are static. The
    // rest of the test relies on this starting log.
    ASSERT_EQ(groundRec->log, std::vector<std::string>{"CollisionEnter other=carrier tag=Untagged"});

    cargo->SetParent(carrier);
    Frames(world, 10);
    // The collider reports the Body of its new parent, though its own object has none.
    EXPECT_EQ(cargo->FindComponent<BoxCollider>()->body(), &BodyOf(carrier));
    EXPECT_EQ(groundRec->colliderObjects, (std::vector<std::string>{"carrier", "cargo"}))
        << "now a part of a body";
    EXPECT_EQ(groundRec->log.back(), "CollisionEnter other=carrier tag=Untagged");
    // The cargo's own collider touched the ground, yet the collision names the carrier's Body.
    EXPECT_EQ(groundRec->lastEnter.rigidbody, &BodyOf(carrier));

    // Becoming static ends the contact with the ground, since two static colliders report none.
    // The exit still names the carrier, the body the cargo belonged to when the contact began.
    cargo->SetParent(nullptr);
    Frames(world, 10);
    EXPECT_EQ(cargo->FindComponent<BoxCollider>()->body(), nullptr);
    EXPECT_EQ(groundRec->colliderObjects.back(), "cargo");
    EXPECT_EQ(groundRec->log.back(), "CollisionExit other=carrier tag=Untagged") << "static again";
}
