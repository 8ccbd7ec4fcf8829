// SPDX-License-Identifier: MIT
#include "platform/render/StageView.h"

#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "support/VectorAssert.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eng;
using testsupport::ExpectNear;

namespace {

// Builds small worlds and checks the screen triangles that StageView makes of them, with no pixels
// drawn. The first two tests check the camera's mathematics by itself, directions and then
// viewport points; the fixture's tests place a camera and shapes, call Build and look at which
// faces remain, their shade, their order and where they land. Build works from the world as it is
// at that moment, so a test changes a shape and builds again to see the effect. Screen coordinates
// are pixels of a 540 x 960 view with y down.
constexpr int kViewW = 540, kViewH = 960;

constexpr float kViewTolerance = 1e-3f;

// Starts inside out, minimum above maximum, so the first point added sets both ends. With no
// points it stays that way and width() is negative.
struct Box2 {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float width() const { return maxX - minX; }
};

Box2 ScreenBounds(const std::vector<StageTriangle>& tris) {
    Box2 b;
    for (const auto& t : tris)
        for (const auto& p : t.p) {
            b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

class StageViewTest : public ::testing::Test {
protected:
    World world;
    StageView stage;

    Camera* MakeCamera(Vector3 at, Vector3 lookAt) {
        SceneObject* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition(at);
        auto* cam = o->AddComponent<Camera>();
        cam->LookAt(lookAt);
        return cam;
    }
    ShapeRenderer* MakeShape(ShapeKind kind, Vector3 at, Color c, Vector3 size = Vector3::One()) {
        SceneObject* o = world.CreateObject("shape");
        o->transform().SetPosition(at);
        return o->AddComponent<ShapeRenderer>(kind, c, size);
    }
    // Works out the view afresh from the world's main camera on each call and returns a reference
    // to the triangles. Copy what is needed, as ScreenBounds does, before calling it again.
    const std::vector<StageTriangle>& Build() {
        return stage.Build(world, StageView::ViewFor(world, kViewW, kViewH), kViewW, kViewH);
    }
};

} // namespace

TEST(CameraView, LookRotationTurnsTheEyeTowardsTheTargetWithItsTopUp) {
    // Includes straight down and almost straight up, where the view direction runs along the
    // vertical and a level horizon is hardest to define.
    const Vector3 directions[] = {{0, 0, 1},      {1, 0, 0},  {0, 0.3f, 1},
                                  {-2, -1, 0.5f}, {0, -1, 0}, {0, 1, 0.001f}};
    for (Vector3 d : directions) {
        const Quaternion q = LookRotation(d);
        ExpectNear(q * Vector3{0, 0, 1}, d.Normalized(), kViewTolerance);
        const Vector3 right = q * Vector3{1, 0, 0};
        EXPECT_NEAR(right.y, 0, 1e-3f) << "the horizon stays level";
        // Looking nearly straight up or down, the eye's top points sideways and its y is close to
        // 0, so the upright check is left out there. The horizon check above still applies.
        if (std::abs(d.Normalized().y) < 0.99f) {
            EXPECT_GT((q * Vector3{0, 1, 0}).y, 0);
        }
    }
}

TEST(CameraView, ViewportPointsAndWorldPointsMapBothWays) {
    CameraView v;
    v.position = {1, 2, -10};
    v.rotation = LookRotation({0.1f, -0.2f, 1});
    v.aspect = 9.0f / 16;
    // The point looked at is the viewport's centre; right and up of it are right and up on the screen.
    const Vector3 ahead = v.position + v.forward() * 10;
    ExpectNear(v.WorldToViewportPoint(ahead), {0.5f, 0.5f, 10}, kViewTolerance);
    EXPECT_GT(v.WorldToViewportPoint(ahead + v.right()).x, 0.5f);
    EXPECT_GT(v.WorldToViewportPoint(ahead + v.up()).y, 0.5f);
    // Goes from the viewport to the world and back at two corners and an inner point, each at
    // another depth, so an error in the aspect or in the division by depth cannot cancel out.
    for (Vector3 vp : {Vector3{0, 0, 5}, Vector3{1, 1, 20}, Vector3{0.25f, 0.8f, 0.5f}})
        ExpectNear(v.WorldToViewportPoint(v.ViewportToWorldPoint(vp)), vp, kViewTolerance);
    // The top edge of the viewport is half the field of view above the view direction.
    const Vector3 top = v.ViewportToWorldPoint({0.5f, 1, 1}) - v.position;
    // The ray through the middle of the top edge makes an angle of half the field of view with the
    // view direction. This fixes fieldOfView as the vertical angle, in degrees.
    EXPECT_NEAR(std::acos(Vector3::Dot(top.Normalized(), v.forward())) * kRad2Deg, v.fieldOfView / 2, 1e-2f);
    EXPECT_LE(v.WorldToViewportPoint(v.position - v.forward()).z, 0) << "behind the eye";
}

TEST_F(StageViewTest, TheMainCameraIsTheTaggedOneAndItsAspectFollowsTheScreen) {
    EXPECT_EQ(Camera::MainOf(world), nullptr);
    SceneObject* other = world.CreateObject("Other");
    auto* second = other->AddComponent<Camera>();
    // An untagged camera serves while there is no other. The tagged one takes over although it was
    // made later, and switching it off brings the untagged one back.
    EXPECT_EQ(Camera::MainOf(world), second);
    Camera* main = MakeCamera({0, 0, -10}, {0, 0, 0});
    EXPECT_EQ(Camera::MainOf(world), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::MainOf(world), second);
    world.Get<InputService>().SetScreenSize(1080, 1920);
    // Aspect is width over height: 1080 / 1920 = 0.5625, and 800 / 400 = 2 after the screen
    // changes, with the camera itself untouched.
    EXPECT_FLOAT_EQ(second->aspect(), 0.5625f);
    world.Get<InputService>().SetScreenSize(800, 400);
    EXPECT_FLOAT_EQ(second->aspect(), 2.0f);
}

TEST_F(StageViewTest, HiddenShapesAndShapesBehindTheEyeDrawNothing) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    ShapeRenderer* box = MakeShape(ShapeKind::Box, {0, 0, 0}, {1, 0, 0, 1});
    // The box has to show first, or the empty results below would prove nothing. Each case is also
    // undone and checked again, so that the next one starts from a visible box.
    ASSERT_FALSE(Build().empty());
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    } cases[] = {
        {"visible off", [&] { box->visible = false; }, [&] { box->visible = true; }},
        {"component off", [&] { box->SetEnabled(false); }, [&] { box->SetEnabled(true); }},
        {"object hidden", [&] { box->sceneObject().SetShown(false); },
         [&] { box->sceneObject().SetShown(true); }},
        {"scaled to nothing",
         [&] {
             box->transform().SetLocalScale({0, 1, 1});
         },
         [&] { box->transform().SetLocalScale(Vector3::One()); }},
        {"behind the eye",
         [&] {
             box->transform().SetPosition({0, 0, -20});
         },
         [&] {
             box->transform().SetPosition({0, 0, 0});
         }},
        {"beyond the far plane",
         [&] {
             box->transform().SetPosition({0, 0, 2000});
         },
         [&] {
             box->transform().SetPosition({0, 0, 0});
         }},
    };
    for (auto& c : cases) {
        c.hide();
        EXPECT_TRUE(Build().empty()) << c.what;
        c.show();
        EXPECT_FALSE(Build().empty()) << c.what;
    }
}

TEST_F(StageViewTest, FacesAreShadedByTheFixedLightAndBackFacesDropped) {
    // Seen from above, in front and to the right: the top, front (-z) and right (+x) faces show.
    MakeCamera({4, 5, -6}, {0, 0, 0});
    // White, so that a triangle's colour is the shade itself, the same in its three channels.
    MakeShape(ShapeKind::Box, {0, 0, 0}, {1, 1, 1, 1});
    const auto& tris = Build();
    ASSERT_EQ(tris.size(), 6u) << "three faces of two triangles";
    std::vector<float> shades;
    for (const auto& t : tris) {
        EXPECT_FLOAT_EQ(t.color.r, t.color.g);
        shades.push_back(t.color.r);
    }
    // Sorting comes first because std::unique merges neighbours only. The two triangles of a face
    // then fall together within 1e-4, leaving one shade per face from darkest to brightest.
    std::sort(shades.begin(), shades.end());
    shades.erase(
        std::unique(shades.begin(), shades.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
        shades.end());
    ASSERT_EQ(shades.size(), 3u) << "each face has one flat shade";
    const StageLight light;
    // The light comes from above (y 0.8), in front (z -0.5) and the left (x -0.35): the right face is
    // in shadow, the top brightest.
    EXPECT_NEAR(shades[0], light.ambient, 1e-3f);
    // A face's shade is ambient + (1 - ambient) * the cosine between its normal and the light,
    // with negative cosines counted as 0. The front normal (0, 0, -1) gives -towardsLight.z, the
    // top normal (0, 1, 0) gives towardsLight.y, and the right face has a negative cosine, so
    // ambient alone remains.
    EXPECT_NEAR(shades[1], light.ambient + (1 - light.ambient) * -light.towardsLight.z, 1e-3f);
    EXPECT_NEAR(shades[2], std::min(1.0f, light.ambient + (1 - light.ambient) * light.towardsLight.y), 1e-3f);
}

TEST_F(StageViewTest, NearerShapesComeLaterWhateverOrderTheyWereMadeIn) {
    MakeCamera({0, 1, -10}, {0, 0, 0});
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
        for (auto& o : world.objects())
            if (o->FindComponent<ShapeRenderer>()) world.Destroy(o.get());
        world.Frame();
        // Pure red, blue and green serve as labels: shading scales a channel but leaves a zero at
        // zero, so a channel above 0 tells which shape a triangle came from.
        if (nearFirst) MakeShape(ShapeKind::Sphere, {0, 0, -3}, {1, 0, 0, 1});
        MakeShape(ShapeKind::Box, {0.3f, 0, 2}, {0, 0, 1, 1});
        if (!nearFirst) MakeShape(ShapeKind::Sphere, {0, 0, -3}, {1, 0, 0, 1});
        // A floor plane far below both still goes first: planes lie under the solids.
        MakeShape(ShapeKind::Plane, {0, -0.5f, -6}, {0, 1, 0, 1}, {20, 1, 20});
        const auto& tris = Build();
        ASSERT_FALSE(tris.empty());
        EXPECT_GT(tris.front().color.g, 0) << "the plane first";
        size_t firstRed = tris.size(), lastBlue = 0;
        for (size_t i = 0; i < tris.size(); ++i) {
            if (tris[i].color.r > 0) firstRed = std::min(firstRed, i);
            if (tris[i].color.b > 0) lastBlue = i;
        }
        EXPECT_LT(lastBlue, firstRed) << "all of the far box before any of the near ball";
        // Within the ball the depth may not grow from one triangle to the next, so later triangles
        // paint over farther ones.
        for (size_t i = firstRed + 1; i < tris.size(); ++i)
            EXPECT_GE(tris[i - 1].depth, tris[i].depth);
    }
}

TEST_F(StageViewTest, ScaleAndPlacementShowOnTheScreen) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    ShapeRenderer* box = MakeShape(ShapeKind::Box, {0, 0, 0}, {1, 1, 1, 1});
    const Box2 one = ScreenBounds(Build());
    EXPECT_NEAR((one.minX + one.maxX) / 2, kViewW / 2.0f, 1);
    EXPECT_NEAR((one.minY + one.maxY) / 2, kViewH / 2.0f, 1);
    box->transform().SetLocalScale({2, 2, 2});
    const Box2 two = ScreenBounds(Build());
    // Not exactly 2, because the larger box also comes nearer: its front face is half 2 at
    // distance 9 against half 1 at 9.5, a ratio of 19 / 9, about 2.11.
    EXPECT_NEAR(two.width() / one.width(), 2, 0.15f);
    // 1 unit up moves it up the screen (pixels grow downwards), and to the right to the right.
    box->transform().SetLocalScale(Vector3::One());
    box->transform().SetPosition({1, 1, 0});
    const Box2 moved = ScreenBounds(Build());
    EXPECT_GT(moved.minX, one.minX);
    EXPECT_LT(moved.minY, one.minY);
}

TEST_F(StageViewTest, FacesCrossingTheNearPlaneAreCutNotLost) {
    // A long floor running under the eye: part of it is behind the eye and must be cut away.
    MakeCamera({0, 1, 0}, {0, 1, 10});
    MakeShape(ShapeKind::Plane, {0, 0, 0}, {1, 1, 1, 1}, {4, 1, 100});
    const auto& tris = Build();
    ASSERT_FALSE(tris.empty());
    for (const auto& t : tris)
        for (const auto& p : t.p) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // The eye looks level, so the horizon is at mid height, y 480, and a floor below the
            // eye must project under it. A point behind the eye would flip to above the horizon if
            // it were divided by its negative depth.
            EXPECT_GE(p.y, kViewH / 2.0f - 1) << "the floor is below the horizon";
            EXPECT_LT(p.y, kViewH * 20.0f) << "cut at the near plane, not projected from behind the eye";
        }
}
