// SPDX-License-Identifier: MIT
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

using namespace eng;
using namespace physics_test;

namespace {

// Checks which contact and trigger callbacks reach which objects, how often, and what they say
// about the other side. A ContactRecorder on an object turns its callbacks into lines of text, and
// the tests compare these logs or count their entries after running frames, so a repeated or
// missing event shows up as well as a wrong one. Recorders go on before the frames that are to be
// observed. Later tests change the scene between frames or from inside a callback and check that
// each pair still begins and ends once.
class PhysicsContactTest : public ::testing::Test {
protected:
    World world;

    // A "Player"-tagged unit box dropped from `height` above the origin, with a recorder.
    SceneObject* Player(float height) {
        SceneObject* p = DynamicBox(world, "player", {0, height, 0});
        p->tag = "Player";
        p->AddComponent<ContactRecorder>();
        return p;
    }
    // The object must already carry a recorder, since the result of the lookup is dereferenced
    // unchecked.
    static ContactRecorder& Rec(SceneObject* go) { return *go->FindComponent<ContactRecorder>(); }
};

} // namespace

TEST_F(PhysicsContactTest, ALandingCallsCollisionEnterOnceOnBothObjectsWithTheOtherSide) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    ground->AddComponent<ContactRecorder>();
    SceneObject* player = Player(2);
    Frames(world, 120); // lands, then rests for well over a second

    // Comparing the whole log also proves that resting on the ground adds no second enter and no
    // exit.
    ASSERT_EQ(Rec(ground).log, std::vector<std::string>{"CollisionEnter other=player tag=Player"});
    ASSERT_EQ(Rec(player).log, std::vector<std::string>{"CollisionEnter other=ground tag=Untagged"});

    const Collision& seenByGround = Rec(ground).lastEnter;
    EXPECT_EQ(seenByGround.rigidbody, player->FindComponent<Body>());
    EXPECT_EQ(seenByGround.collider, player->FindComponent<BoxCollider>());
    EXPECT_EQ(seenByGround.thisCollider, ground->FindComponent<BoxCollider>());
    // The normal points towards the object that receives the callback, so the two sides see
    // opposite signs: down for the ground, up for the player.
    EXPECT_LT(seenByGround.normal.y, -0.9f) << "from the player down towards the ground";

    const Collision& seenByPlayer = Rec(player).lastEnter;
    EXPECT_EQ(seenByPlayer.rigidbody, nullptr) << "the ground is static";
    EXPECT_GT(seenByPlayer.normal.y, 0.9f);
    // This is the other side's velocity minus the receiver's own. A fall from 2 to 1 ends at about
    // 4.4 m/s, so the resting ground appears to rise at that speed.
    EXPECT_GT(seenByPlayer.relativeVelocity.y, 3.0f) << "the ground comes up at the falling player";
    EXPECT_GT(seenByPlayer.impulse.y, 0.0f);
    EXPECT_GT(seenByPlayer.contactCount, 0);
    EXPECT_NEAR(seenByPlayer.point.y, 0.5f, 0.05f) << "on the ground's top face";
}

TEST_F(PhysicsContactTest, CollisionExitComesOnceWhenThePairSeparates) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    ground->AddComponent<ContactRecorder>();
    SceneObject* player = Player(1.0f);
    Frames(world, 30);
    ASSERT_EQ(Rec(player).Count("CollisionEnter"), 1);
    // Launched at 8 m/s, the player is about 2 m up after 20 frames and lands again after some 98,
    // well within the 140 run in total.
    BodyOf(player).SetVelocity({0, 8, 0});
    Frames(world, 20);
    EXPECT_EQ(Rec(player).Count("CollisionExit"), 1);
    EXPECT_EQ(Rec(ground).Count("CollisionExit"), 1);
    Frames(world, 120); // falls back: a second landing is a second enter
    EXPECT_EQ(Rec(ground).log, (std::vector<std::string>{"CollisionEnter other=player tag=Player",
                                                         "CollisionExit other=player tag=Player",
                                                         "CollisionEnter other=player tag=Player"}));
}

TEST_F(PhysicsContactTest, AColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    ground->AddComponent<ContactRecorder>();
    SceneObject* root = world.CreateObject("root");
    root->transform().SetPosition({0, 3, 0});
    root->AddComponent<ContactRecorder>();
    SceneObject* foot = world.CreateObject("foot");
    foot->SetParent(root, false);
    foot->transform().SetLocalPosition({0, -0.5f, 0});
    auto* footCollider = foot->AddComponent<BoxCollider>(Vector3{1, 0.2f, 1});
    foot->AddComponent<ContactRecorder>();
    // The body is added after the child's collider exists, so it has to pick up colliders already
    // below it in the hierarchy.
    auto* body = root->AddComponent<Body>();
    EXPECT_EQ(footCollider->body(), body);
    Frames(world, 120);

    // One contact is told twice on this side: to the object that holds the body and to the one
    // that holds the collider. The ground still logs a single enter.
    EXPECT_EQ(Rec(root).log, std::vector<std::string>{"CollisionEnter other=ground tag=Untagged"});
    EXPECT_EQ(Rec(foot).log, std::vector<std::string>{"CollisionEnter other=ground tag=Untagged"});
    EXPECT_EQ(Rec(root).lastEnter.thisCollider, footCollider);
    EXPECT_EQ(Rec(ground).log, std::vector<std::string>{"CollisionEnter other=root tag=Untagged"})
        << "the other side reads as the body's object";
    EXPECT_EQ(Rec(ground).lastEnter.collider, footCollider);
    EXPECT_EQ(Rec(ground).lastEnter.rigidbody, body);
    // The ground's top at 0.5, half the foot's thickness of 0.2, and the foot's offset of 0.5
    // below the root add up to 1.1.
    EXPECT_NEAR(Y(root), 0.5f + 0.1f + 0.5f, 0.03f) << "the body rests on its child's collider";
}

TEST_F(PhysicsContactTest, EachColliderOfACompoundBodyIsNamedInItsOwnContacts) {
    // A body with a box under each end; only the left one touches the narrow post below it.
    SceneObject* post = StaticBox(world, "post", {-1, 0, 0}, {0.5f, 1, 1});
    post->AddComponent<ContactRecorder>();
    SceneObject* bar = world.CreateObject("bar");
    bar->transform().SetPosition({0, 1.2f, 0});
    // The post covers x from -1.25 to -0.75 with its top at 0.5. The left box, from -1.2 to -0.8,
    // lands on it while the right one hangs over nothing.
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* end = world.CreateObject(x < 0 ? "left" : "right");
        end->SetParent(bar, false);
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>(Vector3{0.4f, 0.4f, 0.4f});
    }
    // Held up at one end only, the bar would tip off the post if it could turn.
    bar->AddComponent<Body>()->SetConstraints(BodyConstraints::LockTurn);
    Frames(world, 60);
    EXPECT_EQ(Rec(post).log, std::vector<std::string>{"CollisionEnter other=bar tag=Untagged"});
    // The log names the body's object, bar; the collider tells which part of it touched.
    EXPECT_EQ(Rec(post).colliderObjects, std::vector<std::string>{"left"});
    EXPECT_NEAR(Y(bar), 0.5f + 0.2f, 0.03f);
}

TEST_F(PhysicsContactTest, AStaticTriggerReportsEnterAndExitAndLetsTheBodyThrough) {
    SceneObject* plane = StaticBox(world, "deadplane", {0, 0, 0}, {10, 0.5f, 10});
    plane->FindComponent<BoxCollider>()->SetTrigger(true);
    plane->AddComponent<ContactRecorder>();
    SceneObject* player = Player(3);
    // In 1.5 s the player falls about 11 m, far past the slab, which ends at -0.25.
    Frames(world, 90);

    EXPECT_EQ(Rec(plane).log, (std::vector<std::string>{"TriggerEnter other=player tag=Player",
                                                        "TriggerExit other=player tag=Player"}));
    EXPECT_EQ(Rec(player).log, (std::vector<std::string>{"TriggerEnter other=deadplane tag=Untagged",
                                                         "TriggerExit other=deadplane tag=Untagged"}));
    EXPECT_LT(Y(player), -1.0f) << "a trigger never stops anything";
    // Free fall for 1.5 s: the trigger took nothing from the speed.
    EXPECT_NEAR(BodyOf(player).velocity().y, -9.81f * 1.5f, 0.05f);
}

// A body of two colliders (a bottle: a box and a neck above it) thrown up through a thin trigger and
// falling back: the neck goes in first and the box leaves last, yet each crossing is one pair entering
// and leaving once.
TEST_F(PhysicsContactTest, ABodyOfTwoCollidersCrossingATriggerEntersAndLeavesOncePerCrossing) {
    // The band reaches from 1.85 to 2.15 and the bottle from 0.3 below its origin to 0.7 above, so
    // it overlaps the band while its origin is between 1.15 and 2.45.
    SceneObject* band = StaticBox(world, "band", {0, 2, 0}, {10, 0.3f, 10});
    band->FindComponent<BoxCollider>()->SetTrigger(true);
    auto& rec = *band->AddComponent<ContactRecorder>();
    SceneObject* bottle = world.CreateObject("bottle");
    bottle->AddComponent<BoxCollider>(Vector3{0.4f, 0.6f, 0.4f});
    bottle->AddComponent<CapsuleCollider>(0.1f, 0.4f, 1, Vector3{0, 0.5f, 0});
    bottle->AddComponent<Body>()->SetVelocity({0, 9, 0}); // up to about 4 m, back down past 0
    for (int i = 0; i < 130; ++i) {
        world.Frame();
        // About one second in, the bottle is just past its peak of some 4.1 m and wholly above the
        // band, so the upward crossing is over and the downward one has not begun.
        if (i == 60) {
            EXPECT_EQ(rec.Count("TriggerEnter"), 1) << "on the way up";
            EXPECT_EQ(rec.Count("TriggerExit"), 1) << "on the way up";
        }
    }
    EXPECT_LT(Y(bottle), 0.0f);
    EXPECT_EQ(rec.Count("TriggerEnter"), 2);
    EXPECT_EQ(rec.Count("TriggerExit"), 2);
}

TEST_F(PhysicsContactTest, ATriggerTurnedSolidStopsTheNextBody) {
    SceneObject* gate = StaticBox(world, "gate", {0, 0, 0}, {4, 0.5f, 4});
    gate->FindComponent<BoxCollider>()->SetTrigger(true);
    gate->AddComponent<ContactRecorder>();
    // Catches the first body far below, well away from the gate that the second one is to land on.
    StaticBox(world, "floor", {0, -10, 0}, {10, 1, 10});
    SceneObject* first = Player(2);
    Frames(world, 60);
    ASSERT_EQ(Rec(gate).Count("TriggerExit"), 1) << "the first body fell through";
    EXPECT_LT(Y(first), -1.0f);

    // The same collider changes its role in place, after it has already taken part in the
    // simulation as a trigger.
    gate->FindComponent<BoxCollider>()->SetTrigger(false);
    SceneObject* second = DynamicBox(world, "second", {0, 2, 0});
    Frames(world, 120);
    EXPECT_NEAR(Y(second), 0.25f + 0.5f, 0.03f) << "rests on the solid gate";
    // Only the last entry is compared, as the log still holds the first body's trigger events. It
    // must be a collision now, not another trigger enter.
    EXPECT_EQ(Rec(gate).log.back(), "CollisionEnter other=second tag=Untagged");
}

TEST_F(PhysicsContactTest, TriggersFindRestingSleepingBodiesAndStaticCollidersAlike) {
    StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* player = Player(1.0f);
    Frames(world, 300);
    // The rest of the test means nothing unless the player really sleeps, so stop here if it does
    // not.
    ASSERT_TRUE(BodyOf(player).IsSleeping());

    // Low enough to dip into the ground, high enough to cross the player.
    SceneObject* sweep = StaticBox(world, "sweep", {-5, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
    sweep->FindComponent<BoxCollider>()->SetTrigger(true);
    sweep->AddComponent<ContactRecorder>();
    // The centre runs from -5 to 2.9 and overlaps the player between -0.75 and 0.75, roughly moves
    // 43 to 57. It is still over the ground at the end, which is why the log has no exit for the
    // ground.
    for (int i = 0; i < 80; ++i) { // a script slides it across the player, 10 cm a frame
        sweep->transform().SetPosition({-5 + 0.1f * static_cast<float>(i), 0.6f, 0});
        world.Frame();
    }
    EXPECT_EQ(Rec(sweep).log, (std::vector<std::string>{"TriggerEnter other=ground tag=Untagged",
                                                        "TriggerEnter other=player tag=Player",
                                                        "TriggerExit other=player tag=Player"}));
    // The sleeping body's own object hears of the trigger too.
    EXPECT_EQ(Rec(player).Count("TriggerEnter"), 1);
}

// Neither side is dynamic here, so only the scripts' moves can change whether they touch; between moves
// both stand still for frames. The sphere's corner of its bounds always overlaps the block's, touching or
// not.
TEST_F(PhysicsContactTest, TwoObjectsThatOnlyScriptsMoveReportEachChangeOnce) {
    SceneObject* block = StaticBox(world, "block", {0, 0, 0}, {2, 2, 2});
    SceneObject* ball = world.CreateObject("ball");
    ball->transform().SetPosition({1.45f, 1.45f, 0});
    ball->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    auto& rec = *ball->AddComponent<ContactRecorder>();
    struct Step {
        SceneObject* moved;
        Vector3 to;
        int enters, exits; // totals after it
    };
    // What decides is the distance from the ball's centre to the block's corner at (1, 1), against
    // the radius of 0.5. At 1.45 it is 0.45 * 1.414 = 0.64, apart; at 1.2 it is 0.28, touching.
    // Moving the block by 0.25 puts its corner at 1.25, again 0.28 from the ball.
    const Step steps[] = {
        {nullptr, {}, 0, 0},              // apart from the start
        {ball, {1.2f, 1.2f, 0}, 1, 0},    // the trigger moves onto the corner
        {ball, {1.45f, 1.45f, 0}, 1, 1},  // and off it
        {block, {0.25f, 0.25f, 0}, 2, 1}, // the block comes to it
        {block, {0, 0, 0}, 2, 2},         // and goes back
        {ball, {1.0f, 1.0f, 0}, 3, 2},    // a teleport onto it (half a metre in one step)
    };
    for (const Step& step : steps) {
        if (step.moved) step.moved->transform().SetPosition(step.to);
        // Ten frames per step, so that a pair reported again on each frame would push the totals
        // past the expected ones.
        Frames(world, 10);
        EXPECT_EQ(rec.Count("TriggerEnter"), step.enters) << "after moving to " << step.to.x;
        EXPECT_EQ(rec.Count("TriggerExit"), step.exits) << "after moving to " << step.to.x;
    }
}

TEST_F(PhysicsContactTest, DestroyingOrHidingObjectsInsideACallbackIsSafe) {
    enum class Act { DestroyOther, DestroySelf, HideOther, HideSelf, DestroyBoth };
    // A new world per action, because each one removes or hides objects that the next case needs.
    for (Act act : {Act::DestroyOther, Act::DestroySelf, Act::HideOther, Act::HideSelf, Act::DestroyBoth}) {
        World w;
        SceneObject* ground = StaticBox(w, "ground", {0, 0, 0}, {10, 1, 10});
        auto* groundRec = ground->AddComponent<ContactRecorder>();
        SceneObject* player = DynamicBox(w, "player", {0, 2, 0});
        auto* playerRec = player->AddComponent<ContactRecorder>();
        Ref<ContactRecorder> survivorRec;
        // Runs while the physics world is handing out contacts: self is the player's recorder and
        // other is the ground. The ground's own callback for the same pair may still be due when
        // one of them goes.
        playerRec->onEnter = [&, act](ContactRecorder& self, SceneObject& other) {
            switch (act) {
            case Act::DestroyOther:
                w.Destroy(&other);
                break;
            case Act::DestroySelf:
                w.Destroy(&self.sceneObject());
                break;
            case Act::HideOther:
                other.SetShown(false);
                break;
            case Act::HideSelf:
                self.sceneObject().SetShown(false);
                break;
            case Act::DestroyBoth:
                w.Destroy(&other);
                w.Destroy(&self.sceneObject());
                break;
            }
        };
        // The recorder on the side that stays is the one to question afterwards. For DestroyBoth
        // the choice does not matter, as that case ends before the recorder is read.
        bool playerGoes = act == Act::DestroySelf || act == Act::HideSelf || act == Act::DestroyBoth;
        survivorRec = playerGoes ? groundRec : playerRec;
        // The player lands after about 27 frames; the remaining second lets it fall well below -1
        // when the ground is gone.
        Frames(w, 90);
        int a = static_cast<int>(act);
        if (act == Act::DestroyBoth) {
            EXPECT_EQ(w.Find("player"), nullptr) << a;
            EXPECT_EQ(w.Find("ground"), nullptr) << a;
            continue;
        }
        // Checked before the reads below, which go through this reference.
        ASSERT_TRUE(survivorRec) << a;
        // The survivor heard the pair end exactly once, when the other side left.
        EXPECT_EQ(survivorRec->Count("CollisionEnter"), 1) << a;
        EXPECT_EQ(survivorRec->Count("CollisionExit"), 1) << a;
        if (!playerGoes) {
            EXPECT_LT(Y(player), -1.0f) << "nothing under it any more: " << a;
        }
    }
}

TEST_F(PhysicsContactTest, AHiddenColliderLeavesTheSimulationAndReturnsWhenShown) {
    SceneObject* ground = StaticBox(world, "ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* player = Player(1.0f);
    Frames(world, 30);
    size_t before = world.Get<PhysicsWorld>().simulatedObjectCount();
    ground->SetShown(false);
    // No frame runs between hiding the ground and these checks: the collider leaves the simulation
    // and the player is told of the exit within SetShown itself.
    EXPECT_EQ(world.Get<PhysicsWorld>().simulatedObjectCount(), before - 1);
    EXPECT_EQ(Rec(player).log.back(), "CollisionExit other=ground tag=Untagged");
    Frames(world, 30);
    EXPECT_LT(Y(player), 0.0f);

    // By now the player has fallen into the space the ground will fill again. Put it above and
    // clear its speed first, so that showing the ground leads to an ordinary landing and a second
    // enter.
    player->transform().SetPosition({0, 2, 0});
    BodyOf(player).SetVelocity({});
    ground->SetShown(true);
    Frames(world, 90);
    EXPECT_NEAR(Y(player), 1.0f, 0.03f);
    EXPECT_EQ(Rec(player).Count("CollisionEnter"), 2);
}
