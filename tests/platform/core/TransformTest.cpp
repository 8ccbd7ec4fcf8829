// SPDX-License-Identifier: MIT
#include "platform/core/World.h"
#include "support/VectorAssert.h"

#include <gtest/gtest.h>

using namespace eng;
using testsupport::ExpectNear;

// Exercises the pose arithmetic of Quaternion and a scene object's transform with hand-worked
// values: Euler angles turned into a quaternion and back, the order in which the axis rotations
// apply, and the effect of reparenting on local and world poses. The first two tests use bare
// quaternions. The last needs a World to create its objects and runs as one chain, in which a step
// starts from the pose the step before it left.
TEST(Transform, EulerAnglesRoundTripAndStayInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}}, {{45, 180, 270}, {45, 180, 270}}, {{0, 0, 359}, {0, 0, 359}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        ExpectNear(e, c.out, 1e-2f);
    }
}

TEST(Transform, EulerOrderIsZThenXThenY) {
    // Rotating the x axis: z by 90 first takes it to y, then y by 90 leaves it on y.
    Vector3 v = Quaternion::Euler(0, 90, 90) * Vector3{1, 0, 0};
    ExpectNear(v, {0, 1, 0});
}

TEST(Transform, ParentingWithAndWithoutKeepingTheWorldPose) {
    World world;
    SceneObject* parent = world.CreateObject("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* child = world.CreateObject("c");
    child->transform().SetPosition({10, 2, 0});

    child->SetParent(parent, true);
    ExpectNear(child->transform().position(), {10, 2, 0});
    // The offset from the parent is (0, 2, 0); undoing the 90 degrees about z gives (2, 0, 0), and
    // dividing by the scale of 2 gives (1, 0, 0).
    ExpectNear(child->transform().localPosition(), {1, 0, 0}); // rotated and halved
    ExpectNear(child->transform().lossyScale(), {1, 1, 1});

    parent->transform().SetPosition({0, -1, 0}); // children ride along
    ExpectNear(child->transform().position(), {0, 1, 0});

    child->SetParent(nullptr, true);
    ExpectNear(child->transform().position(), {0, 1, 0});
    child->SetParent(parent, false);
    ExpectNear(child->transform().localPosition(), {0, 1, 0});
    // Without keeping the world pose the local numbers stay: (0, 1, 0) doubles to (0, 2, 0), turns
    // to (-2, 0, 0) and moves by the parent's (0, -1, 0).
    ExpectNear(child->transform().position(), {-2, -1, 0});
}
