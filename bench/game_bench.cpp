// SPDX-License-Identifier: MIT
// The game scene played by the bot, headless: the cost of one whole frame (input, scripts, delayed
// calls, tweens, physics, contacts, UI) and the simulated game seconds per wall second, beside a bare
// Bullet world stepping the same bodies (the platforms, the bottle, the death plane and the pass
// bands) through the same kind of jump, measured in the same run. The bare world comes twice: with
// the triggers as no-response bodies, for which Bullet still generates contacts, and with the engine's
// trigger test (an overlap test of the shapes, no contact points), the fair floor for the frame.
// Median of 5 runs each, interleaved.
#include "game/GameBot.h"
#include "game/GameManager.h"
#include "game/GameRegistry.h"
#include "game/Player.h"
#include "kit/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/StoredSettings.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;
constexpr int kWarmupFrames = 120;
constexpr int kFrames =
    60 * 60 * 3; // three minutes of game time per run: long enough to time on a busy machine

struct GameRun {
    double usPerFrame = 0;
    double gameSecondsPerWallSecond = 0;
    double meanBulletObjects = 0;
    int jumps = 0;
};

GameRun RunGame() {
    auto store = eng::SettingsStore::InMemory();
    eng::StoredSettings::ScopedCurrent prefs(store.get());
    eng::StoredSettings::SetInt(GameData::kCoinsKey,
                                1'000'000'000); // every second chance is paid: one long run

    eng::World world(1);
    game::Register(world);
    world.LoadSceneNow("Game");
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    game::GameBot bot(world, options);
    for (int i = 0; i < kWarmupFrames; ++i) {
        world.Frame();
        bot.Tick();
    }
    auto& physics = world.Get<eng::PhysicsWorld>();
    const double game0 = world.clock().time();
    double objects = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        world.Frame();
        bot.Tick();
        objects += static_cast<double>(physics.simulatedObjectCount());
    }
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    GameRun r;
    r.usPerFrame = wall * 1e6 / kFrames;
    r.gameSecondsPerWallSecond = (world.clock().time() - game0) / wall;
    r.meanBulletObjects = objects / kFrames;
    r.jumps = bot.stats().jumps;
    return r;
}

// Bodies marked as triggers (their user index) in the bare world.
constexpr int kTriggerMark = 1;
long gTriggerTouches = 0; // read at the end, so the overlap tests are not optimised away

// The gap between two convex shapes (negative: they overlap), margins included, as the engine's test.
float Gap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults res;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, res)) return -1;
    return res.distance - a->getMargin() - b->getMargin();
}

// Each convex piece of an object with its world pose (a compound's children, or its one shape) until
// `fn` answers false.
template <class Fn> bool EachPiece(const btCollisionObject& o, Fn&& fn) {
    const btTransform& pose = o.getWorldTransform();
    if (auto* compound = dynamic_cast<const btCompoundShape*>(o.getCollisionShape())) {
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!fn(static_cast<const btConvexShape*>(compound->getChildShape(i)),
                    pose * compound->getChildTransform(i)))
                return false;
        return true;
    }
    return fn(static_cast<const btConvexShape*>(o.getCollisionShape()), pose);
}

// The engine's way with a pair that has a trigger in it: whether the shapes overlap, no contacts.
void OverlapNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex() != kTriggerMark && b->getUserIndex() != kTriggerMark) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    bool touching = false;
    EachPiece(*a, [&](const btConvexShape* sa, const btTransform& ta) {
        EachPiece(*b, [&](const btConvexShape* sb, const btTransform& tb) {
            touching = Gap(sa, ta, sb, tb) < 0;
            return !touching;
        });
        return !touching;
    });
    gTriggerTouches += touching;
}

// The same bodies in a bare Bullet world: a launch every 2 s from the platform under the bottle onto
// the target, which then sinks while the next one drops in; the platform left behind falls for 1 s.
class BareStage {
public:
    enum class Triggers { BulletContacts, OverlapOnly };
    explicit BareStage(Triggers triggers)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity({0, -9.81f, 0});
        if (triggers == Triggers::OverlapOnly) dispatcher_.setNearCallback(&OverlapNearCallback);
        platformShape_ = std::make_unique<btBoxShape>(btVector3(0.8f, 0.25f, 0.8f));
        bandShape_ = std::make_unique<btBoxShape>(btVector3(5.0f, 0.85f, 2.0f));
        planeShape_ = std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 5.0f));
        bottleBody_ = std::make_unique<btBoxShape>(btVector3(0.18f, 0.35f, 0.18f));
        bottleNeck_ = std::make_unique<btCapsuleShape>(0.1f, 0.15f);
        bottleShape_ = std::make_unique<btCompoundShape>();
        bottleShape_->addChildShape(btTransform(btQuaternion::getIdentity(), {0, -0.15f, 0}),
                                    bottleBody_.get());
        bottleShape_->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.35f, 0}),
                                    bottleNeck_.get());

        under_ = Add(platformShape_.get(), 0, {0, -1.25f, 0}, Kind::Kinematic);
        target_ = Add(platformShape_.get(), 0, {1.2f, 1.95f, 0}, Kind::Kinematic);
        next_ = Add(platformShape_.get(), 0, {-0.8f, 20, 0}, Kind::Kinematic);
        dummy_ = Add(platformShape_.get(), 1, {0, -30, 0}, Kind::Dynamic);
        bandTarget_ = Add(bandShape_.get(), 0, {1.2f, 1.65f, 0}, Kind::Trigger);
        bandNext_ = Add(bandShape_.get(), 0, {-0.8f, 19.7f, 0}, Kind::Trigger);
        plane_ = Add(planeShape_.get(), 0, {0, -5, 0}, Kind::Trigger);
        btVector3 inertia;
        bottleShape_->calculateLocalInertia(1, inertia);
        bottle_ = Add(bottleShape_.get(), 1, {0, -0.5f, 0}, Kind::Dynamic);
        bottle_->setLinearFactor({1, 1, 0});
        bottle_->setFriction(1);
        SetLive(dummy_, false);
        SetLive(next_, false);
        SetLive(bandNext_, false);
    }
    ~BareStage() {
        for (auto& b : bodies_)
            if (b->isInWorld()) world_.removeRigidBody(b.get());
    }
    double meanObjects() const {
        return static_cast<double>(objectTicks_) / static_cast<double>(std::max(1, tick_));
    }

    void Tick() {
        const int t = tick_++ % 150; // one jump every 2.5 s, as the bot plays
        // Bodies live as long as in the game: the platform left behind for 1 s after the launch, the next
        // platform and its band from the shift on.
        if (t == 0) SetLive(dummy_, true);
        if (t == 60) SetLive(dummy_, false);
        if (t == 78) {
            SetLive(next_, true);
            SetLive(bandNext_, true);
        }
        if (t == 0 && tick_ > 1) {
            SetLive(next_, false);
            SetLive(bandNext_, false);
        }
        if (t == 0) {
            Place(dummy_, {0, -1.25f, 0});
            dummy_->setLinearVelocity({0, 0, 0});
            Place(bottle_, {0, -0.5f, 0});
            bottle_->setLinearVelocity({1.2f, 16.0f, 0});
            bottle_->setAngularVelocity({0, 0, 0});
            bottle_->activate(true);
        }
        if (t < 78) bottle_->applyCentralForce({0, -900.0f / 60, 0}); // the extra pull while flying
        if (t >= 78 && t < 90) {
            // The stage shift: the target sinks to -1, the next one drops in, the plane goes down.
            float p = static_cast<float>(t - 77) / 12;
            Move(target_, {1.2f, 1.95f - 3.2f * p, 0});
            Move(next_, {-0.8f, 20 - 18.0f * p, 0});
            Move(bandNext_, {-0.8f, 19.7f - 18.0f * p, 0});
            Move(plane_, {0, 0.95f - 5.95f * p, 0});
        } else if (t >= 18 && t < 30) {
            float p = static_cast<float>(t - 17) / 12;
            Move(plane_, {0, -5 + 5.95f * p, 0});
        } else if (t == 149) {
            Move(target_, {1.2f, 1.95f, 0});
            Move(next_, {-0.8f, 20, 0});
            Move(bandNext_, {-0.8f, 19.7f, 0});
        }
        world_.stepSimulation(1.0f / 60, 1, 1.0f / 60);
        objectTicks_ += world_.getNumCollisionObjects();
        // What the engine reads after a step: every pair with contact points.
        int touching = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
            touching += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        touching_ += touching;
    }
    long touching() const { return touching_; }

private:
    enum class Kind { Kinematic, Dynamic, Trigger };
    btRigidBody* Add(btCollisionShape* shape, float mass, btVector3 at, Kind kind) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kind != Kind::Dynamic) {
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kind == Kind::Trigger) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                body->setUserIndex(kTriggerMark);
            }
            body->setCollisionFlags(body->getCollisionFlags() | flags);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }
    void SetLive(btRigidBody* b, bool live) {
        if (live && !b->isInWorld()) world_.addRigidBody(b);
        if (!live && b->isInWorld()) world_.removeRigidBody(b);
    }
    static void Place(btRigidBody* b, btVector3 at) {
        btTransform t(btQuaternion::getIdentity(), at);
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
    }
    static void Move(btRigidBody* b, btVector3 at) {
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btBoxShape> platformShape_, bandShape_, planeShape_, bottleBody_;
    std::unique_ptr<btCapsuleShape> bottleNeck_;
    std::unique_ptr<btCompoundShape> bottleShape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRigidBody *under_, *target_, *next_, *dummy_, *bandTarget_, *bandNext_, *plane_, *bottle_;
    int tick_ = 0;
    long touching_ = 0;
    long objectTicks_ = 0;
};

double RunBare(BareStage::Triggers triggers, double& objects) {
    BareStage stage(triggers);
    for (int i = 0; i < kWarmupFrames; ++i)
        stage.Tick();
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        stage.Tick();
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    objects = stage.meanObjects();
    if (stage.touching() < 0 || gTriggerTouches < 0)
        std::puts(""); // keeps the tests from being optimised away
    return wall * 1e6 / kFrames;
}

template <class T> T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    eng::Log::SetCapture(true); // the game's log lines are not part of the measurement output
    std::vector<double> frame, speed, bare, overlap, objects;
    double bareObjects = 0;
    int jumps = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Interleaved, so both see the same machine load.
        GameRun g = RunGame();
        eng::Log::TakeCaptured();
        frame.push_back(g.usPerFrame);
        speed.push_back(g.gameSecondsPerWallSecond);
        objects.push_back(g.meanBulletObjects);
        jumps = g.jumps;
        bare.push_back(RunBare(BareStage::Triggers::BulletContacts, bareObjects));
        overlap.push_back(RunBare(BareStage::Triggers::OverlapOnly, bareObjects));
    }
    double f = Median(frame), b = Median(bare), o = Median(overlap);
    std::printf("game scene played by the bot, headless, %d frames x %d runs (median):\n", kFrames, kRuns);
    std::printf("  whole frame            %8.2f us   (%.0f game seconds per wall second, %d jumps per run)\n",
                f, Median(speed), jumps);
    std::printf("  bare Bullet step       %8.2f us   (same bodies: %.1f objects on average; the game %.1f)\n",
                b, bareObjects, Median(objects));
    std::printf(
        "    triggers by overlap  %8.2f us   (the engine's trigger test in place of Bullet's contacts)\n", o);
    std::printf(
        "  frame / bare step      %8.2f x    (aim: at most 1.15; against the engine's trigger test)\n",
        f / o);
    std::printf("  frame / bare, contacts %8.2f x    (triggers as Bullet no-response bodies)\n", f / b);
    return 0;
}
