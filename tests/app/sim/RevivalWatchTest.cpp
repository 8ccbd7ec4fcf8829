// SPDX-License-Identifier: MIT
// The simulator's rule that a revived character is back in play, watched frame by frame over scripted
// revivals of the game scene, as a simulated session watches them.
#include "app/sim/RevivalWatch.h"
#include "game/Deadtrigger.h"
#include "game/GameBot.h"
#include "game/NewBehaviourScript.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "tests/game/GameFixture.h"

#include <optional>
#include <string>

namespace {

using app::sim::RevivalWatch;

class RevivalWatchTest : public gametest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        eng::StoredSettings::SetInt("Coins", 1000);
        StartGame();
        Watch(0.1);
    }

    // Plays `seconds` of frames with the watch after each one in the game scene; what it reported first.
    std::optional<std::string> Watch(double seconds) {
        std::optional<std::string> first;
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            Frames(1);
            if (SceneName() != "Game") continue;
            std::optional<std::string> now = watch.Observe(world());
            if (now && !first) first = now;
        }
        return first;
    }
    // The rising death plane takes this swipe, too short for the target, inside the target's pass band:
    // the target is still passable when the panel comes up.
    void ShortJumpDies() {
        Swipe({0.5f, 0.3f}, {0.5f, 0.36f}, 0.1f);
        ASSERT_TRUE(player().flipped);
        for (int f = 0; f < 120 && !Player::dead(); ++f)
            ASSERT_FALSE(Watch(1.0 / 60));
        ASSERT_TRUE(Player::dead());
    }
    void Die() {
        player().deadobj->FindComponent<Deadtrigger>()->OnTriggerBegin(
            *Character().FindComponent<eng::Collider>());
    }
    eng::Collider& LandingBlockOf(eng::SceneObject& platform) {
        return *platform.FindComponentInChildren<NewBehaviourScript>()
                    ->sceneObject()
                    .FindComponent<eng::Collider>();
    }

    RevivalWatch watch;
};

struct Revival {
    const char* name;
    double dieAt;    // seconds after an aimed launch; 0: a short jump the plane takes by itself
    double reviveAt; // seconds after the death
    bool byVideo;
    bool drops = false; // put over a platform still sinking, the character falls after it for a while
};

class RevivalWatchMoments : public RevivalWatchTest, public ::testing::WithParamInterface<Revival> {};

// Normal play: the revived character stands on its platform (at once, or after dropping onto one the
// stage shift is still sinking), and no moment of the revival is taken for a fault.
TEST_P(RevivalWatchMoments, ARevivedCharacterThatStandsAgainBreaksNothing) {
    const Revival& c = GetParam();
    LaunchAtNextPlatform();
    ASSERT_FALSE(Watch(2.5));
    ASSERT_EQ(GameManager::score(), 1);
    if (c.dieAt > 0) {
        LaunchAtNextPlatform();
        ASSERT_FALSE(Watch(c.dieAt));
        Die();
    } else {
        ShortJumpDies();
    }
    ASSERT_FALSE(Watch(c.reviveAt));
    if (c.byVideo)
        player().CallBackSaveMe();
    else
        ASSERT_TRUE(Click("savecoins"));
    EXPECT_EQ(Watch(0.25), std::nullopt);
    EXPECT_EQ(watch.Waiting(), c.drops) << (c.drops ? "it is still dropping" : "it stands at once");
    EXPECT_EQ(Watch(3.0), std::nullopt);
    EXPECT_FALSE(watch.Waiting()) << "the character stood";
    EXPECT_FALSE(Player::dead());
    // The run goes on from there: the next jump lands and scores.
    LaunchAtNextPlatform();
    EXPECT_EQ(Watch(2.5), std::nullopt);
    EXPECT_EQ(GameManager::score(), 2);
}

INSTANTIATE_TEST_SUITE_P(Moments, RevivalWatchMoments,
                         ::testing::Values(Revival{"AfterTheShiftByCoins", 0.5, 2.0, false},
                                           Revival{"BeforeTheShiftByVideo", 0.5, 0.6, true},
                                           // The dead jump's stage shift has begun: the platform
                                           // sinks away under the character put on it.
                                           Revival{"WhileThePlatformSinks", 0.5, 0.82, false, true},
                                           Revival{"TheFrameAfterAShortJumpDied", 0, 1.0 / 60, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The game as it was before the revival made its platform solid: the character put on a target still
// passable drops through it into the death plane.
TEST_F(RevivalWatchTest, ARevivedCharacterThatDropsThroughItsPlatformIsNamed) {
    LaunchAtNextPlatform();
    ASSERT_FALSE(Watch(2.5));
    eng::SceneObject* target = player().createdobject.Get();
    ShortJumpDies();
    ASSERT_FALSE(Watch(1.0 / 60));
    ASSERT_TRUE(Click("savecoins"));
    LandingBlockOf(*target).SetTrigger(true);
    std::optional<std::string> broken = Watch(3.0);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->starts_with("a revived character was lost again ")) << *broken;
    EXPECT_TRUE(broken->ends_with(" s after its revival without standing on its platform")) << *broken;
    EXPECT_TRUE(Player::dead());
}

// Neither standing nor lost: the bound names it.
TEST_F(RevivalWatchTest, ARevivedCharacterThatNeverStandsIsNamedAfterTheBound) {
    LaunchAtNextPlatform();
    ASSERT_FALSE(Watch(2.5));
    ShortJumpDies();
    ASSERT_FALSE(Watch(1.0));
    player().CallBackSaveMe();
    // Held in the air over its platform before the step that would land it.
    Body()->SetUseGravity(false);
    eng::Vector3 at = Character().transform().position();
    Character().transform().SetPosition({at.x, at.y + 3, 0});
    EXPECT_EQ(Watch(RevivalWatch::kStandWithinSeconds - 0.1), std::nullopt);
    EXPECT_TRUE(watch.Waiting());
    EXPECT_EQ(Watch(0.2), "a revived character did not stand on its platform within 2 s of its revival");
}

// A run that ends and the next one that starts alive is no revival, however the last one ended.
TEST_F(RevivalWatchTest, TheNextRunIsNoRevival) {
    ShortJumpDies();
    ASSERT_TRUE(Click("saveclose1"));
    ASSERT_FALSE(Watch(1.5));
    ASSERT_EQ(SceneName(), "LevelComplete");
    StartGame();
    EXPECT_EQ(Watch(3.0), std::nullopt);
    EXPECT_FALSE(watch.Waiting());
}

} // namespace
