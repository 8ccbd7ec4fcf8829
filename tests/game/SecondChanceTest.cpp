// SPDX-License-Identifier: MIT
// Death through the death plane, the second chance (video, coins, close) and its prices.
#include "game/Deadtrigger.h"
#include "game/GameBot.h"
#include "game/GameScene.h"
#include "game/NewBehaviourScript.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "tests/game/GameFixture.h"

#include <optional>

namespace gametest {
namespace {

class GameSecondChanceTest : public GameWorld {
protected:
    // A swipe too weak to reach the first target: the character falls back through the death plane.
    void FallShort() {
        Swipe({0.5f, 0.3f}, {0.5f, 0.36f}, 0.1f);
        ASSERT_TRUE(player().flipped);
        for (int f = 0; f < 120 && !Player::dead(); ++f)
            Frames(1);
        ASSERT_TRUE(Player::dead());
    }
    // What the death plane does when the character enters it, without a jump to get there.
    void Die() {
        auto* trigger = player().deadobj->FindComponent<Deadtrigger>();
        trigger->OnTriggerBegin(*Character().FindComponent<eng::Collider>());
    }
    bool PanelShown() { return player().saveobj->shownFlag(); }
    void RunUntil(double t) {
        while (eng::Time::time() + 1e-6 < t)
            Frames(1);
    }
};

TEST_F(GameSecondChanceTest, AFallOffersTheSecondChanceAtTheFirstPrice) {
    StartGame();
    FallShort();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(player().no, 1);
    EXPECT_TRUE(player().test);
    EXPECT_EQ(player().notext->text, "10");
    EXPECT_EQ(Played("fail"), 1);
    Seconds(0.6);
    EXPECT_FALSE(Character().shownFlag()) << "the death plane puts the character away after 0.5 s";
    EXPECT_EQ(Body(), nullptr);
}

// The coins to spend, where they are spent: in the HUD through the run and beside the price on the
// second-chance panel, each following every change (a landing's coin, a revival's price); the tally of
// every coin earned is not what they show.
TEST_F(GameSecondChanceTest, TheHudAndThePanelShowTheCoinsToSpendAsTheyChange) {
    eng::StoredSettings::SetInt("Coins", 25);
    eng::StoredSettings::SetInt("TotalCoins", 700);
    StartGame();
    auto text = [this](const char* name) { return world().FindAny(name)->FindComponent<eng::Text>()->text; };
    EXPECT_EQ(text("hudCoins"), "25");
    eng::StoredSettings::AddInt("Coins", 1); // an upright landing's coin
    Frames(1);
    EXPECT_EQ(text("hudCoins"), "26");
    FallShort();
    Frames(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(text("savebalance"), "YOU HAVE 26");
    EXPECT_EQ(player().notext->text, "10");
    Seconds(1.0);
    ASSERT_TRUE(Click("savecoins"));
    Frames(1);
    EXPECT_EQ(Coins(), 16);
    EXPECT_EQ(text("hudCoins"), "16");
}

// The death happened before CreateObject: the next platform still comes at 1.3 s, the missed one sinks,
// and the RemoveParent scheduled by CreateObject does nothing.
TEST_F(GameSecondChanceTest, ADeathBeforeTheShiftStillSpawnsTheNextPlatform) {
    StartGame();
    eng::SceneObject* first = player().firstobj.Get();
    FallShort();
    Seconds(1.5);
    EXPECT_NE(player().createdobject.Get(), first);
    EXPECT_EQ(player().sceneobjs[1].Get(), player().createdobject.Get());
    EXPECT_NEAR(first->transform().position().y, -1.0f, 1e-4f);
    EXPECT_TRUE(player().flipped) << "RemoveParent after the death did nothing";
    EXPECT_EQ(player().no, 1);
    EXPECT_EQ(GameManager::score(), 0);
}

struct RevivalCase {
    const char* name;
    const char* button; // pressed on the second-chance panel; empty: the video reward comes
    int coins;
    bool revived;
    int coinsAfter;
    int nooftimes;
    bool storeOpened;
};

class GameRevival : public GameSecondChanceTest, public ::testing::WithParamInterface<RevivalCase> {};

TEST_P(GameRevival, AnswersTheSecondChance) {
    const RevivalCase& c = GetParam();
    eng::StoredSettings::SetInt("Coins", c.coins);
    StartGame();
    FallShort();
    Seconds(1.0); // past the shift: the missed platform is now at -1
    if (std::string(c.button).empty())
        player().CallBackSaveMe(); // as the ads façade does on a reward
    else
        ASSERT_TRUE(Click(c.button));
    Frames(1);
    EXPECT_EQ(Player::dead(), !c.revived);
    EXPECT_EQ(PanelShown(), !c.revived);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(player().nooftimes, c.nooftimes);
    EXPECT_EQ(player().test, std::string(c.button) == "savevideo")
        << "the video button alone changes nothing";
    EXPECT_EQ(player().storeobj->shownFlag(), c.storeOpened);
    if (c.storeOpened) {
        Seconds(0.6);
        EXPECT_NEAR(player().storeobj->transform().localScale().x, 1.0f, 1e-4f);
    }
    if (c.revived) {
        // Upright on the platform it was jumping to, with a body, ready for the next swipe.
        eng::Vector3 platform = player().firstobj->transform().position();
        eng::Vector3 at = Character().transform().position();
        EXPECT_NEAR(at.x, platform.x, 1e-4f);
        EXPECT_NEAR(at.y, platform.y + 0.5f, 0.01f);
        EXPECT_TRUE(Character().shownFlag());
        ASSERT_NE(Body(), nullptr);
        EXPECT_FALSE(player().flipped);
        Seconds(1.0);
        EXPECT_TRUE(Character().shownFlag());
        EXPECT_NEAR(Character().transform().position().y, platform.y + 0.5f, 0.05f) << "it stands there";
        EXPECT_FALSE(Player::dead());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GameRevival,
    ::testing::Values(RevivalCase{"VideoReward", "", 0, true, 0, 2, false},
                      RevivalCase{"CoinsEnough", "savecoins", 25, true, 15, 1, false},
                      RevivalCase{"CoinsExactlyThePrice", "savecoins", 10, true, 0, 1, false},
                      RevivalCase{"CoinsTooFew", "savecoins", 9, false, 9, 1, true},
                      // Without an ads façade the video button only punches.
                      RevivalCase{"VideoButtonWithoutAds", "savevideo", 0, false, 0, 1, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A revival at any moment of the jump that died, by coins or by video, then a relaunch as soon as the
// stage allows: the stage stays whole and the dead jump's pending steps never act on the next jump.
struct RevivalMoment {
    const char* name;
    double dieAt, reviveAt; // seconds after the launch of the jump that dies
    bool byVideo;
    // 0: the jump that dies is aimed at the target and dies at dieAt. Otherwise it is a swipe this high,
    // too short to reach the target, and the rising death plane takes it by itself at dieAt.
    float shortSwipe = 0;
    double standFor = 0; // seconds between the revival and the relaunch
};

class GameRevivalMoment : public GameSecondChanceTest, public ::testing::WithParamInterface<RevivalMoment> {
protected:
    int LivePlatforms() { return static_cast<int>(world().FindComponents<NewBehaviourScript>().size()); }
};

TEST_P(GameRevivalMoment, TheDeadJumpsTimelineNeverReachesTheNextJump) {
    const RevivalMoment& c = GetParam();
    eng::StoredSettings::SetInt("Coins", 1000);
    StartGame();
    // One landed jump first, so the jump that dies aims at a spawned platform.
    LaunchAtNextPlatform();
    Seconds(2.5);
    ASSERT_EQ(GameManager::score(), 1);
    const eng::Ref<eng::SceneObject> left = player().sceneobjs[0];
    const eng::Ref<eng::SceneObject> target = player().createdobject;

    if (c.shortSwipe > 0) {
        Swipe({0.5f, 0.3f}, {0.5f, 0.3f + c.shortSwipe}, 0.1f);
        ASSERT_TRUE(player().flipped);
    } else {
        LaunchAtNextPlatform();
    }
    const double t0 = eng::Time::time();
    if (c.shortSwipe > 0) {
        while (!Player::dead() && eng::Time::time() < t0 + 2)
            Frames(1);
        ASSERT_TRUE(Player::dead());
        ASSERT_NEAR(eng::Time::time() - t0, c.dieAt, 1e-3) << "the plane takes it at that time";
    } else {
        RunUntil(t0 + c.dieAt);
        Die();
    }
    ASSERT_TRUE(PanelShown());
    RunUntil(t0 + c.reviveAt);
    if (c.shortSwipe > 0) {
        eng::SceneObject& block = target->FindComponentInChildren<NewBehaviourScript>()->sceneObject();
        ASSERT_TRUE(block.FindComponent<eng::Collider>()->isTrigger()) << "the jump left the target passable";
    }
    if (c.byVideo)
        player().CallBackSaveMe();
    else
        ASSERT_TRUE(Click("savecoins"));
    Frames(1);
    // Back on the platform it was jumping to, with the next one spawned; nothing paid for the dead jump.
    ASSERT_FALSE(Player::dead());
    EXPECT_EQ(player().sceneobjs[0].Get(), target.Get());
    ASSERT_TRUE(target);
    EXPECT_NEAR(Character().transform().position().x, target->transform().position().x, 1e-3f);
    eng::SceneObject* next = player().createdobject.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, target.Get());
    EXPECT_EQ(player().sceneobjs[1].Get(), next);
    EXPECT_EQ(GameManager::score(), 1);
    const int coins = Coins();
    EXPECT_EQ(coins, c.byVideo ? 1001 : 991);
    // Upright on the target, where it stays until the relaunch.
    RunUntil(t0 + c.reviveAt + c.standFor);
    EXPECT_NEAR(Character().transform().position().y, target->transform().position().y + 0.5f, 0.05f)
        << "it stands on the target";

    // The relaunch, as soon as it stands there.
    LaunchAtNextPlatform();
    const double t1 = eng::Time::time();
    std::optional<double> released, paid, targetGone, leftGone;
    for (int f = 0; f < 160; ++f) {
        Frames(1);
        const double t = eng::Time::time() - t1;
        if (!released && !player().flipped) released = t;
        if (!paid && GameManager::score() != 1) paid = t;
        if (!targetGone && !target) targetGone = t;
        if (!leftGone && !left) leftGone = eng::Time::time() - t0;
        EXPECT_LE(LivePlatforms(), 3) << "at " << t << " s of the relaunch";
    }
    ASSERT_TRUE(released && paid && targetGone && leftGone);
    EXPECT_NEAR(*released, 1.6, 1e-3) << "RemoveParent of the relaunch, not of the jump that died";
    EXPECT_NEAR(*paid, 2.0, 1e-3) << "CheckRotation of the relaunch";
    const int points = GameManager::score() - 1;
    EXPECT_TRUE(points == 1 || points == 2) << points;
    EXPECT_EQ(Coins(), coins + (points == 1 ? 1 : 0)) << "one landing paid once";
    EXPECT_NEAR(*targetGone, 1.0, 1e-3) << "the platform left at the relaunch falls for a second";
    EXPECT_GE(*leftGone, 1.0 - 1e-3) << "the platform left by the jump that died falls for a second too";

    // The stage after the landing: the character on the platform it jumped to, the next one spawned,
    // and no platform left behind.
    EXPECT_FALSE(Player::dead());
    EXPECT_TRUE(Character().shownFlag());
    EXPECT_EQ(player().sceneobjs[0].Get(), next);
    ASSERT_NE(player().sceneobjs[1].Get(), nullptr);
    EXPECT_NE(player().sceneobjs[1].Get(), next);
    EXPECT_EQ(player().sceneobjs[1].Get(), player().createdobject.Get());
    EXPECT_EQ(LivePlatforms(), 2);
    EXPECT_NEAR(Character().transform().position().x, next->transform().position().x, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, GameRevivalMoment,
    ::testing::Values(RevivalMoment{"BeforeDestroyDummy", 0.5, 0.7, false},
                      RevivalMoment{"BeforeTheShiftByVideo", 0.5, 1.1, true},
                      RevivalMoment{"BetweenCreateObjectAndRemoveParent", 1.35, 1.45, false},
                      RevivalMoment{"AfterRemoveParentBeforeCheckRotation", 1.7, 1.8, true},
                      RevivalMoment{"AfterTheTimeline", 0.5, 2.5, false},
                      // The plane meets a short jump inside the target's pass band, so the target is
                      // still passable when the coins revive it on the next frame.
                      RevivalMoment{"TheFrameAfterAShortJumpDied", 37 / 60.0, 38 / 60.0, false, 0.06f, 0.5}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A tap during the flight leaves a press point behind; the revival by tapping the coins button must not
// read that button's release as the end of a swipe and relaunch the character.
TEST_F(GameSecondChanceTest, ReleasingTheCoinsButtonDoesNotRelaunchTheRevivedCharacter) {
    eng::StoredSettings::SetInt("Coins", 100);
    StartGame();
    Swipe({0.5f, 0.3f}, {0.5f, 0.36f}, 0.1f); // too weak: it falls back
    auto& input = world().Get<eng::InputService>();
    input.QueuePointer(eng::PointerAction::Down, 0.8f, 0.7f);
    Frames(1);
    input.QueuePointer(eng::PointerAction::Up, 0.8f, 0.7f);
    Frames(1);
    for (int f = 0; f < 120 && !Player::dead(); ++f)
        Frames(1);
    ASSERT_TRUE(Player::dead());
    ASSERT_TRUE(PanelShown());
    auto& ui = world().Get<eng::UIService>();
    std::optional<eng::Vector2> at;
    for (const auto& e : ui.ShownElements())
        if (e.name == "savecoins")
            at = ui.metrics().UnitsToPixels({e.rect.x + e.rect.width / 2, e.rect.y + e.rect.height / 2});
    ASSERT_TRUE(at);
    const int swipes = Played("swipe");
    input.QueuePointerPixels(eng::PointerAction::Down, at->x, at->y);
    Frames(1);
    input.QueuePointerPixels(eng::PointerAction::Up, at->x, at->y);
    Frames(1);
    EXPECT_FALSE(Player::dead()) << "the button revived";
    EXPECT_EQ(Coins(), 90);
    EXPECT_FALSE(player().flipped) << "and its release launched nothing";
    EXPECT_EQ(Played("swipe"), swipes);
    Seconds(0.5);
    EXPECT_FALSE(player().flipped);
}

TEST_F(GameSecondChanceTest, ClosingEndsTheRunOneSecondLater) {
    StartGame();
    FallShort();
    ASSERT_TRUE(Click("saveclose1"));
    Seconds(0.9);
    EXPECT_EQ(SceneName(), "Game");
    Seconds(0.2);
    EXPECT_EQ(SceneName(), "LevelComplete");
}

// A revival pressed at once, before the death plane has put the character away, keeps it in play.
TEST_F(GameSecondChanceTest, ARevivalWithinHalfASecondOfTheFallIsNotUndone) {
    eng::StoredSettings::SetInt("Coins", 100);
    StartGame();
    FallShort();
    ASSERT_TRUE(Click("savecoins"));
    Seconds(1.0);
    EXPECT_FALSE(Player::dead());
    EXPECT_TRUE(Character().shownFlag());
    ASSERT_NE(Body(), nullptr);
    int bodies = 0;
    for (auto& c : Character().components())
        bodies += dynamic_cast<eng::Body*>(c.get()) != nullptr;
    EXPECT_EQ(bodies, 1);
}

// The k-th death of a run costs buyprices[min(k, 7) - 1], paid from the stored coins.
TEST_F(GameSecondChanceTest, TheKthDeathCostsItsPriceAndTheSeventhAndLaterCostTheLast) {
    eng::StoredSettings::SetInt("Coins", 10'000);
    StartGame();
    const std::vector<int> prices = {10, 20, 35, 50, 75, 100, 150, 150, 150};
    ASSERT_EQ(player().buyprices, std::vector<int>(prices.begin(), prices.begin() + 7));
    int coins = Coins();
    for (size_t k = 0; k < prices.size(); ++k) {
        Die();
        EXPECT_TRUE(PanelShown()) << "death " << k + 1;
        EXPECT_EQ(player().no, std::min<int>(static_cast<int>(k) + 1, 7));
        EXPECT_EQ(player().notext->text, std::to_string(prices[k])) << "death " << k + 1;
        ASSERT_TRUE(Click("savecoins"));
        coins -= prices[k];
        EXPECT_EQ(Coins(), coins) << "death " << k + 1;
        EXPECT_EQ(player().nooftimes, 1) << "coin revivals never use up the video allowance";
        Frames(2);
    }
}

TEST_F(GameSecondChanceTest, ADeathIsCountedOnceUntilTheRevival) {
    StartGame();
    Die();
    Die(); // the plane passing the falling character again
    EXPECT_EQ(player().no, 1);
}

// After two video revivals the next death shows no panel and ends the run 0.5 s later, whatever the
// coins.
TEST_F(GameSecondChanceTest, TheThirdDeathAfterTwoVideoRevivalsEndsTheRun) {
    eng::StoredSettings::SetInt("Coins", 10'000);
    StartGame();
    for (int i = 0; i < 2; ++i) {
        Die();
        ASSERT_TRUE(PanelShown());
        player().CallBackSaveMe();
        Frames(2);
    }
    EXPECT_EQ(player().nooftimes, 3);
    Die();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Played("fail"), 3);
    Seconds(0.4);
    EXPECT_EQ(SceneName(), "Game");
    Seconds(0.2);
    EXPECT_EQ(SceneName(), "LevelComplete");
    EXPECT_EQ(Coins(), 10'000);
}

// Lifting off, the character can still touch the platform it leaves, whose landing contact begins anew
// and takes it along as that platform falls away; it dies riding it. The platform goes a second after
// the launch; the character must not go with it, so that a revival finds it.
class GameCarriedOff : public GameSecondChanceTest {
protected:
    // One landed jump, then a jump too weak to reach the next platform, caught by the platform left.
    void DieRidingThePlatformLeft() {
        LaunchAtNextPlatform();
        Seconds(2.5);
        ASSERT_EQ(GameManager::score(), 1);
        Swipe({0.5f, 0.3f}, {0.5f, 0.36f}, 0.1f);
        ASSERT_TRUE(player().flipped);
        launchedAt = eng::Time::time();
        left = player().dummyobj;
        target = player().sceneobjs[0];
        ASSERT_TRUE(left && target);
        NewBehaviourScript* contact = nullptr;
        for (NewBehaviourScript* c : world().FindComponents<NewBehaviourScript>())
            if (&c->transform().root()->sceneObject() == left.Get()) contact = c;
        ASSERT_NE(contact, nullptr);
        Frames(1);
        eng::Collision touch;
        touch.sceneObject = &Character();
        touch.rigidbody = Body();
        contact->OnContactBegin(touch);
        for (int f = 0; f < 60 && !Player::dead(); ++f)
            Frames(1);
        ASSERT_TRUE(Player::dead());
        ASSERT_TRUE(PanelShown());
        ASSERT_EQ(&Character().transform().root()->sceneObject(), left.Get())
            << "it died riding that platform";
    }
    // Upright on the platform it was jumping to, and it stays there.
    void ExpectStandingOnTheTarget() {
        ASSERT_FALSE(Player::dead());
        EXPECT_FALSE(PanelShown());
        ASSERT_TRUE(target);
        eng::Vector3 platform = target->transform().position();
        EXPECT_NEAR(Character().transform().position().x, platform.x, 1e-3f);
        EXPECT_NEAR(Character().transform().position().y, platform.y + 0.5f, 0.01f);
        EXPECT_TRUE(Character().shownFlag());
        ASSERT_NE(Body(), nullptr);
        Seconds(1.0);
        EXPECT_FALSE(left) << "the platform left behind still goes at its time";
        ASSERT_NE(player().player.Get(), nullptr);
        EXPECT_TRUE(Character().shownFlag());
        EXPECT_NEAR(Character().transform().position().y, platform.y + 0.5f, 0.05f) << "it stands there";
        EXPECT_FALSE(Player::dead());
        EXPECT_TRUE(game::GameBot::Plan(player(), 1.0f, {0, 0})) << "the bot finds it to aim";
    }
    double launchedAt = 0;
    eng::Ref<eng::SceneObject> left, target;
};

TEST_F(GameCarriedOff, TheVideoRevivesTheCharacterLongAfterThePlatformWent) {
    StartGame();
    DieRidingThePlatformLeft();
    RunUntil(launchedAt + 1.1);
    EXPECT_FALSE(left) << "the platform left behind still goes at its time";
    ASSERT_NE(player().player.Get(), nullptr) << "but not the character it carried";
    Seconds(16); // the rewarded video plays
    player().CallBackSaveMe();
    Frames(1);
    ExpectStandingOnTheTarget();
}

// Revived by coins before the platform left has gone: that platform still goes at its time, alone.
TEST_F(GameCarriedOff, ACoinRevivalBeforeThePlatformGoesKeepsTheCharacter) {
    eng::StoredSettings::SetInt("Coins", 100);
    StartGame();
    DieRidingThePlatformLeft();
    RunUntil(launchedAt + 0.7);
    ASSERT_TRUE(Click("savecoins"));
    Frames(1);
    ExpectStandingOnTheTarget();
}

} // namespace
} // namespace gametest
