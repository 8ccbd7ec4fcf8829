// SPDX-License-Identifier: MIT
// The looks of the game scene: the far sky, the jar's trail and landing squash and the platforms' caps
// show what they should and change nothing of the play.
#include "game/FlightTrail.h"
#include "game/GameBot.h"
#include "game/GameScene.h"
#include "game/LandingSquash.h"
#include "game/SkyBackdrop.h"
#include "kit/Palette.h"
#include "platform/net/ImageDecode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/game/GameFixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace gametest {
namespace {

// Plays the game scene in a test world and checks that its decorative objects draw what they
// should and that hiding them leaves a run unchanged. For the latter, PlaySeededRun builds a world
// of its own on each call and returns samples, and one test compares a run with the looks against
// a run without. The fixture tests start the scene first, then advance time by frames or seconds
// and read the looks' public state, their shapes and their place on the screen. Time moves by
// those calls, so a jump's effects must be given their frames before they are checked.
constexpr const char* kLookObjects[] = {"FarLayer", "JarTrail", "JarSquash"};

// The cast also accepts types derived from T, and the result keeps the order of the object's
// components. The pointers stay owned by the object; with no match the vector is empty.
template <class T> std::vector<T*> ComponentsOf(const eng::SceneObject& o) {
    std::vector<T*> out;
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Depth first, with the object itself visited before its children, so a check passed as visit
// covers the root as well as what hangs below it.
void ForEachBelow(eng::SceneObject& o, const std::function<void(eng::SceneObject&)>& visit) {
    visit(o);
    for (eng::Transform* child : o.transform().children())
        ForEachBelow(child->sceneObject(), visit);
}

// What a seeded bot run leaves behind, sampled every second: where the character is, the score, the
// coins and how the jumps ended.
struct RunTrace {
    // Samples lie flat, nine floats each, in the order PlaySeededRun inserts them. The defaulted
    // comparison is exact, so a single differing bit of position between two runs that changes a
    // value makes the traces unequal.
    std::vector<float> values;
    friend bool operator==(const RunTrace&, const RunTrace&) = default;
};

// Each call makes its own settings store and a world with the same seed, so nothing carries over
// from the run before and withLooks is the one input that differs. The store must be current
// before the coins are set and the scene loads, since both go through it.
RunTrace PlaySeededRun(bool withLooks) {
    auto store = eng::SettingsStore::InMemory();
    eng::StoredSettings::ScopedCurrent prefs(store.get());
    eng::StoredSettings::SetInt("Coins", 1'000'000); // every second chance paid: one long run
    eng::World world(7);
    game::Register(world);
    world.LoadSceneNow("Game");
    // The looks are hidden after the scene has been built but before its first frame, so both runs
    // create the same objects and part ways only in what is shown.
    if (!withLooks)
        for (const char* name : kLookObjects)
            if (eng::SceneObject* o = world.Find(name)) o->SetShown(false);
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    options.aimError = 0.4f; // some falls and revivals too
    game::GameBot bot(world, options);
    RunTrace trace;
    // 5400 frames with a sample at each multiple of 60 give 90 samples, or 810 floats.
    for (int frame = 1; frame <= 60 * 90; ++frame) {
        world.Frame();
        bot.Tick();
        if (frame % 60) continue;
        // Looked up again for each sample, because reloading the scene makes a new manager and a
        // pointer kept from earlier would be stale.
        GameManager* gm = GameManager::instance().Get();
        // The selected character is counted from 1, so character 1 is at index 0.
        const eng::Vector3 at =
            gm->players[static_cast<size_t>(GameManager::player() - 1)]->transform().position();
        const auto& s = bot.stats();
        // The order matters to the test below, which finds the jump count by its distance from the
        // end.
        trace.values.insert(trace.values.end(), {at.x, at.y, at.z, static_cast<float>(GameManager::score()),
                                                 static_cast<float>(eng::StoredSettings::GetInt("Coins", 0)),
                                                 static_cast<float>(s.jumps), static_cast<float>(s.upright),
                                                 static_cast<float>(s.tilted), static_cast<float>(s.fell)});
    }
    return trace;
}

TEST(GameLooksPlay, ASeededRunPlaysTheSameWithTheLooksAsWithout) {
    const RunTrace with = PlaySeededRun(true);
    const RunTrace without = PlaySeededRun(false);
    // Two empty traces would compare equal, and the index on the next check needs at least four
    // values.
    ASSERT_FALSE(with.values.empty());
    // The last sample ends with jumps, upright, tilted, fell, so size - 4 is its number of jumps.
    // More than 20 shows that the comparison covers real play.
    EXPECT_GT(with.values[with.values.size() - 4], 20) << "the bot jumped on";
    EXPECT_TRUE(with == without) << "the looks changed the game";
}

// The accessors search the world on each call and dereference what they find, so StartGame must
// have built the scene before one is used.
class GameLooksTest : public GameWorld {
protected:
    // Borrows the bot's plan for a swipe that reaches the next platform. It returns with the
    // character just launched; callers run the frames of the flight themselves.
    void JumpToTheFirstPlatform() {
        auto plan = game::GameBot::Plan(player(), 1.0f);
        ASSERT_TRUE(plan.has_value());
        Swipe(plan->from, plan->to, plan->seconds);
        ASSERT_TRUE(player().flipped);
    }
    FarLayer& Layer() { return *world().FindComponents<FarLayer>().front(); }
    FlightTrail& Trail() { return *world().FindComponents<FlightTrail>().front(); }
    LandingSquash& Squash() { return *world().FindComponents<LandingSquash>().front(); }
    eng::Camera& Eye() { return *eng::Camera::MainOf(world()); }
    // A larger value is higher on the screen, so the earlier reading minus the later one is
    // positive for a thing that sinks.
    float ScreenY(eng::Vector3 at) { return Eye().WorldToViewportPoint(at).y; }
};

TEST_F(GameLooksTest, TheLooksHaveNoBodiesNorColliders) {
    StartGame();
    for (const char* name : kLookObjects) {
        eng::SceneObject* root = world().Find(name);
        ASSERT_NE(root, nullptr) << name;
        int shapes = 0;
        ForEachBelow(*root, [&](eng::SceneObject& o) {
            EXPECT_EQ(o.FindComponent<eng::Body>(), nullptr) << o.name;
            EXPECT_EQ(o.FindComponent<eng::Collider>(), nullptr) << o.name;
            if (o.FindComponent<eng::ShapeRenderer>()) ++shapes;
        });
        // The squash works on the jar's own renderer, so its object need not hold a shape.
        if (std::string(name) != "JarSquash") {
            EXPECT_GT(shapes, 0) << name << " draws something";
        }
    }
}

// The drawn platform never reaches past its landing box, so a jar is never seen standing on air or
// sinking into a cap, and its top is the landing face.
TEST_F(GameLooksTest, EveryPlatformIsDrawnWithinItsLandingBoxWithItsTopOnTheLandingFace) {
    StartGame();
    for (const eng::Template& t : player().objs) {
        eng::SceneObject* root = world().Spawn(t, {0, 0, 0}, eng::Quaternion{});
        ForEachBelow(*root, [&](eng::SceneObject& o) {
            auto* box = o.FindComponent<eng::BoxCollider>();
            // Objects without a box have no landing face to compare with, and the pass band's box
            // is not the one a jar lands on.
            if (!box || o.name == "PassBand") return;
            const eng::Vector3 size = box->size(), centre = box->center();
            // Starts below any real shape, so the first shape drawn sets it.
            float top = -1e9f;
            int drawn = 0;
            for (auto* shape : ComponentsOf<eng::ShapeRenderer>(o)) {
                SCOPED_TRACE(t.name + "/" + o.name);
                ++drawn;
                // Half the shape's width plus the distance between the centres must fit in half
                // the box. In a box 2 wide, a shape 1.6 wide may be 0.2 off centre: 0.8 + 0.2 = 1.
                EXPECT_LE(shape->size.x / 2 + std::abs(shape->offset.x - centre.x), size.x / 2 + 1e-4f);
                EXPECT_LE(shape->size.z / 2 + std::abs(shape->offset.z - centre.z), size.z / 2 + 1e-4f);
                // Only the lower edge is bounded here; the upper one is held by the check after
                // the loop, which wants the highest shape to end level with the box.
                EXPECT_GE(shape->offset.y - shape->size.y / 2, centre.y - size.y / 2 - 1e-4f);
                top = std::max(top, shape->offset.y + shape->size.y / 2);
            }
            EXPECT_GE(drawn, 2) << t.name << ": a cap and a body";
            EXPECT_NEAR(top, centre.y + size.y / 2, 1e-4f) << t.name;
        });
    }
}

TEST_F(GameLooksTest, TheSkiesAreLitTowardsTheHorizonUnderTheMenusNavy) {
    StartGame();
    const auto& skies = gm().panelimages;
    ASSERT_EQ(skies.size(), 4u);
    EXPECT_EQ(gm().panelimage->sprite, skies[static_cast<size_t>(GameManager::n1())]);
    // Rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 and then 128.
    auto byte = [](float c) { return static_cast<int>(std::lround(c * 255)); };
    for (const eng::Sprite& sky : skies) {
        SCOPED_TRACE(sky.name);
        ASSERT_TRUE(sky.pixels);
        const auto& px = sky.pixels->pixels;
        // Pixels take four bytes each, so this is the first byte of the last pixel. The checks
        // read its three colour bytes and leave the fourth out.
        const size_t last = px.size() - 4;
        EXPECT_EQ(px[0], byte(kit::kBackdrop.r));
        EXPECT_EQ(px[1], byte(kit::kBackdrop.g));
        EXPECT_EQ(px[2], byte(kit::kBackdrop.b));
        // The sum runs over three channels, so a surplus above 120 means the last pixel is
        // brighter by more than 40 a channel on average.
        EXPECT_GT(px[last] + px[last + 1] + px[last + 2], px[0] + px[1] + px[2] + 120);
    }
    EXPECT_NE(skies[0].pixels->pixels, skies[1].pixels->pixels);
}

// The far layer sinks with the stage by as much in world units, and the camera's perspective makes it
// cross the screen slower: the clouds slower than the platforms, the stars slower than the clouds.
TEST_F(GameLooksTest, TheFarLayerSinksWithTheStageAndCrossesTheScreenSlower) {
    StartGame();
    eng::SceneObject* target = player().firstobj.Get();
    // These point into the layer's own pieces and are used again after the jump, so the layer must
    // keep its pieces in place while it sinks.
    const FarLayer::Piece* cloud = nullptr;
    const FarLayer::Piece* star = nullptr;
    for (const auto& p : Layer().pieces) {
        // Pieces near the middle of their band, so that none wraps round during one shift.
        const bool middle = std::abs(p.fraction) < 0.3f;
        if (!cloud && middle && p.kind == FarLayer::Kind::Cloud) cloud = &p;
        if (!star && middle && p.kind == FarLayer::Kind::Star) star = &p;
    }
    ASSERT_TRUE(cloud && star);
    const float platform0 = ScreenY(target->transform().position());
    const float cloud0 = ScreenY(cloud->object->transform().position());
    const float star0 = ScreenY(star->object->transform().position());
    const float height0 = target->transform().position().y;

    JumpToTheFirstPlatform();
    Seconds(2.2); // the shift has sunk the platform reached
    // A platform that starts at 1.5 and ends at -1 has dropped 2.5, and the layer's sunk must then
    // be 2.5 too.
    const float dropped = height0 - target->transform().position().y;
    EXPECT_NEAR(dropped, height0 + 1, 1e-3f) << "the platform reached sinks to -1";
    EXPECT_NEAR(Layer().sunk, dropped, 1e-3f);

    const float platformMoved = platform0 - ScreenY(target->transform().position());
    const float cloudMoved = cloud0 - ScreenY(cloud->object->transform().position());
    const float starMoved = star0 - ScreenY(star->object->transform().position());
    // If the platform crosses 0.4 of the screen, the cloud must cross between 0.02 and 0.2. The
    // lower bound keeps a cloud that stands still from passing as a slow one.
    EXPECT_GT(cloudMoved, 0.05f * platformMoved);
    EXPECT_LT(cloudMoved, 0.5f * platformMoved);
    EXPECT_GT(starMoved, 0);
    EXPECT_LT(starMoved, cloudMoved);
}

// However far the column climbs, the view keeps its stars and clouds: each piece that sinks out comes
// back in from the top.
TEST_F(GameLooksTest, TheSkyNeverRunsOutOverALongClimb) {
    eng::StoredSettings::SetInt("Coins", 1'000'000);
    StartGame();
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    game::GameBot bot(world(), options);
    // Larger than any possible count, so the first sample, taken at frame 0, replaces it.
    int fewestStars = 1 << 30, fewestClouds = 1 << 30;
    // Four minutes at 60 frames a second, counted every half second: 480 samples, of which the
    // poorest must still meet the limits.
    for (int frame = 0; frame < 60 * 60 * 4; ++frame) {
        world().Frame();
        bot.Tick();
        if (frame % 30) continue;
        int stars = 0, clouds = 0;
        for (const auto& p : Layer().pieces) {
            const eng::Vector3 v = Eye().WorldToViewportPoint(p.object->transform().position());
            // The viewport runs from 0 to 1 both ways; pieces outside it do not count, even though
            // the layer still holds them.
            if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
            stars += p.kind == FarLayer::Kind::Star;
            clouds += p.kind == FarLayer::Kind::Cloud;
        }
        fewestStars = std::min(fewestStars, stars);
        fewestClouds = std::min(fewestClouds, clouds);
    }
    EXPECT_GT(Layer().sunk, 150) << "the column climbed well past the layer's height";
    EXPECT_GE(fewestStars, 20);
    EXPECT_GE(fewestClouds, 3);
}

TEST_F(GameLooksTest, TheTrailFollowsTheJarInFlightAndEndsWithTheJump) {
    StartGame();
    Frames(10);
    EXPECT_EQ(Trail().shownDots, 0) << "no trail before the launch";
    JumpToTheFirstPlatform();
    Frames(12); // rising
    eng::SceneObject& jar = Character();
    // Twelve frames into the flight up to two dots may still be missing.
    ASSERT_GE(Trail().shownDots, FlightTrail::kDots - 2);
    const eng::Vector3 at = jar.transform().position();
    // Starting at the jar's height and lowered by each visible dot, this makes the loop check the
    // order as well: 2.0, 1.8, 1.6 passes, while 2.0, 1.6, 1.7 fails at the last.
    float lastY = at.y;
    int seen = 0;
    for (eng::Transform* dot : world().Find("JarTrail")->transform().children()) {
        auto* shape = dot->sceneObject().FindComponent<eng::ShapeRenderer>();
        if (!shape->visible) continue;
        ++seen;
        const eng::Vector3 p = dot->position();
        EXPECT_LT(p.y, lastY) << "each dot older and lower on the way up";
        EXPECT_GT(p.z, at.z) << "behind the jar";
        EXPECT_GT(shape->color.a, 0);
        lastY = p.y;
    }
    EXPECT_EQ(seen, Trail().shownDots);

    // With the 12 frames above this is about 1.9 s after the launch, past the 1.6 s at which a
    // jump releases the character.
    Seconds(1.7); // landed, and the jump resolved
    ASSERT_FALSE(player().flipped);
    EXPECT_EQ(Trail().shownDots, 0);
}

// The squash changes the jar's drawing only, on its foot, and gives it back exactly; the lift-off
// touch of the platform left behind is no landing.
TEST_F(GameLooksTest, AnUprightLandingSquashesTheJarsDrawingOnItsFootAndRestoresIt) {
    StartGame();
    eng::SceneObject& jar = Character();
    auto* shape = jar.FindComponent<eng::ShapeRenderer>();
    const eng::Vector3 restSize = shape->size, restOffset = shape->offset;
    // With height 1 and offset 0 the foot is at -0.5; a drawing squashed to 0.8 must move to
    // offset -0.1 to keep it there.
    const float foot = restOffset.y - restSize.y / 2;
    std::vector<eng::Vector3> colliders;
    for (auto* box : ComponentsOf<eng::Collider>(jar))
        colliders.push_back(box->center());

    JumpToTheFirstPlatform();
    float deepest = 0;
    // One frame at a time, so that the deepest moment is caught and the foot is checked throughout
    // the squash, not just at its end.
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        deepest = std::max(deepest, Squash().squash);
        EXPECT_NEAR(shape->offset.y - shape->size.y / 2, foot, 1e-5f) << "the foot stays put";
        EXPECT_EQ(jar.transform().localScale(), eng::Vector3::One());
    }
    EXPECT_EQ(Squash().landings, 1);
    EXPECT_GT(deepest, 0.08f);
    EXPECT_LT(deepest, 0.25f) << "a small squash";
    // Compared without a tolerance: a leftover of rounding would add up over many landings.
    EXPECT_EQ(shape->size, restSize);
    EXPECT_EQ(shape->offset, restOffset);
    std::vector<eng::Vector3> after;
    for (auto* box : ComponentsOf<eng::Collider>(jar))
        after.push_back(box->center());
    EXPECT_EQ(after, colliders);
}

} // namespace
} // namespace gametest
