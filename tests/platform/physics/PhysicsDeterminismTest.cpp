// SPDX-License-Identifier: MIT
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

#include <cstdint>
#include <cstring>

using namespace eng;
using namespace physics_test;

namespace {

// FNV-1a over the bits of every body's pose, frame after frame.
struct PoseHash {
    uint64_t value = 1469598103934665603ull;
    // The bits are hashed rather than the number, so two poses agree only if they are
    // bit-identical; 0.0 and -0.0 give different hashes although they compare equal. Bytes are
    // taken from the low end by shifting, so the byte order of the machine does not matter.
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
            value = (value ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    // Adds seven floats in a fixed order. The hash depends on order, so x and y swapped, or two
    // bodies swapped, would change the result.
    void Add(SceneObject* go) {
        Vector3 p = go->transform().position();
        Quaternion q = go->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            Add(f);
    }
};

// A pile of bodies thrown at each other on a platform a script moves, with a trigger counting
// visits and a callback that kicks bodies: contacts feed back into the motion.
struct SceneRun {
    uint64_t hash;
    int triggerEvents;
    float spread;
};

class Kicker : public Component {
    JJ_COMPONENT(Kicker)
public:
    // The impulse is applied from inside the contact callback, so a change in which contacts are
    // reported, or when, alters the later motion and with it the hash.
    void OnContactBegin(const Collision& c) override {
        if (auto* rb = sceneObject().FindComponent<Body>()) rb->AddForce({0, 2, 0}, ForceKind::Impulse);
    }
};

// Builds everything in a local World, so a second call starts from the same state as the first.
SceneRun RunScene() {
    World world;
    SceneObject* platform = StaticBox(world, "platform", {0, 0, 0}, {8, 0.5f, 8});
    auto* trigger = StaticBox(world, "zone", {0, 1, 0}, {2, 2, 2});
    trigger->FindComponent<BoxCollider>()->SetTrigger(true);
    auto* zone = trigger->AddComponent<ContactRecorder>();
    std::vector<SceneObject*> bodies;
    // Bodies start on a rising slant: body 0 at x -3, y 2 and body 7 at x 2.6, y 6.9, with z
    // cycling through -0.4, 0 and 0.4.
    for (int i = 0; i < 8; ++i) {
        float f = static_cast<float>(i);
        SceneObject* b = world.CreateObject("b" + std::to_string(i));
        b->transform().SetPosition({-3 + f * 0.8f, 2 + f * 0.7f, static_cast<float>(i % 3) * 0.4f - 0.4f});
        b->transform().SetRotation(Quaternion::Euler(f * 17, f * 29, f * 11));
        // Odd indices become boxes and even ones capsules, four of each, so contacts between
        // unlike shapes can occur too.
        if (i % 2)
            b->AddComponent<BoxCollider>(Vector3{0.5f, 0.9f, 0.4f});
        else
            b->AddComponent<CapsuleCollider>(0.2f, 0.9f);
        auto* rb = b->AddComponent<Body>();
        // The x speed falls from 3 for body 0 on the left to -4 for body 7 on the right, which
        // drives the two ends of the row together.
        rb->SetVelocity({3 - f, 1, f * 0.3f - 1});
        rb->SetAngularVelocity({f, -f, 0.5f});
        b->AddComponent<Kicker>();
        bodies.push_back(b);
    }
    PoseHash hash;
    for (int frame = 0; frame < 300; ++frame) {
        // Swings 0.5 to either side; at 0.05 rad a frame one swing takes about 126 frames, so 300
        // frames cover more than two.
        platform->transform().SetPosition({std::sin(static_cast<float>(frame) * 0.05f) * 0.5f, 0, 0});
        world.Frame();
        for (SceneObject* b : bodies)
            hash.Add(b);
    }
    // Sum of the eight distances from the origin, used only to show that the poses are not all
    // stuck at zero.
    float spread = 0;
    for (SceneObject* b : bodies)
        spread += b->transform().position().Length();
    return {hash.value, static_cast<int>(zone->log.size()), spread};
}

} // namespace

TEST(PhysicsDeterminismTest, TheSameSceneRunTwiceGivesBitIdenticalPoses) {
    SceneRun a = RunScene();
    SceneRun b = RunScene();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.triggerEvents, b.triggerEvents);
    EXPECT_GT(a.triggerEvents, 0) << "the scene exercises the trigger";
    EXPECT_GT(a.spread, 1.0f) << "and the bodies really moved";
}
