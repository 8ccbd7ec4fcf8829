// SPDX-License-Identifier: MIT
// The carousel and purchases, the landing pay-out, the best score, pause, retry and home.
#include "game/GameScene.h"
#include "kit/CallbacksController.h"
#include "kit/GameData.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

// Drives the game scene through its buttons, its back key and direct calls, and checks what the
// roster, the score and the pause do to the screen and to the stored settings. Tests put coins,
// the best score or the selected character in place before StartGame, because the scene takes them
// up as it is built. They then press, run frames or seconds, and read the result. Selection, score
// and death are static state shared with the scene, which is why tests can set them directly.
// Where a delay matters, checks just before and just after its end bracket it.
class GameRosterTest : public GameWorld {};

TEST_F(GameRosterTest, ANewInstallOwnsOnlyTheFirstCharacter) {
    StartGame();
    EXPECT_EQ(eng::StoredSettings::GetInt("Player1"), 1);
    EXPECT_TRUE(gm().unlocked);
    EXPECT_FALSE(gm().buy->sceneObject().shownFlag());
    ASSERT_EQ(gm().players.size(), 12u);
    // The characters stand 2 units apart in the strip, the first at 0 and the twelfth at 22.
    for (size_t i = 0; i < gm().players.size(); ++i) {
        EXPECT_EQ(gm().players[i]->tag, "Player");
        EXPECT_NEAR(gm().players[i]->transform().localPosition().x, 2.0f * static_cast<float>(i), 1e-5f);
    }
    // Starts at 1 so that each price has one before it; prices must rise strictly, with the first
    // character free.
    for (size_t i = 1; i < gm().buydummy.size(); ++i)
        EXPECT_GT(gm().buydummy[i], gm().buydummy[i - 1]);
    EXPECT_EQ(gm().buydummy[0], 0);
    EXPECT_EQ(gm().scoretext->text, "0") << "the scene's own content until the first point";
}

// Both startAt and selected count characters from 1; presses holds button names in the order they
// are clicked.
struct CarouselCase {
    const char* name;
    int startAt;
    std::vector<const char*> presses;
    int selected;
};

class GameCarousel : public GameRosterTest, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(GameCarousel, StepsWithinTheRosterAndSlidesTheStrip) {
    const CarouselCase& c = GetParam();
    // Must come before StartGame, so that the scene is built around this character.
    GameManager::player() = c.startAt;
    StartGame();
    for (const char* button : c.presses) {
        ASSERT_TRUE(Click(button));
        Frames(1);
    }
    EXPECT_EQ(GameManager::player(), c.selected);
    // Long enough for the slide and the change of size to end; before that, the positions below
    // are still on their way.
    Seconds(0.6);
    // The strip moves against the selection: character 3 stands at 4 in the strip, the strip goes
    // to -4, and the character ends up at 0.
    EXPECT_NEAR(gm().playersholder->transform().position().x, static_cast<float>(c.selected - 1) * -2.0f,
                1e-4f);
    EXPECT_NEAR(Character().transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Character().transform().position().x, 0.0f, 1e-4f) << "the selection stands at the centre";
    // The character left behind shrinks to 0.8. When a press at either end changes nothing, the
    // start is still the selection and keeps its full size.
    if (c.selected != c.startAt) {
        EXPECT_NEAR(gm().players[static_cast<size_t>(c.startAt - 1)]->transform().localScale().x, 0.8f,
                    1e-4f);
    }
}

// From 10, the first two of four presses reach 12 and the other two must change nothing. The names
// become part of the test names, so they have to be unique within the table.
INSTANTIATE_TEST_SUITE_P(
    Steps, GameCarousel,
    ::testing::Values(CarouselCase{"LeftAtTheFirstStays", 1, {"left"}, 1},
                      CarouselCase{"RightOnce", 1, {"right"}, 2},
                      CarouselCase{"RightThenLeft", 1, {"right", "right", "left"}, 2},
                      CarouselCase{"RightAtTheLastStays", 12, {"right"}, 12},
                      CarouselCase{"LeftFromTheLast", 12, {"left"}, 11},
                      CarouselCase{"RightToTheEnd", 10, {"right", "right", "right", "right"}, 12}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameRosterTest, ALockedCharacterShowsItsPriceAndIgnoresSwipes) {
    StartGame();
    ASSERT_TRUE(Click("right"));
    Frames(1);
    EXPECT_FALSE(gm().unlocked);
    EXPECT_TRUE(gm().buy->sceneObject().shownFlag());
    // Prices are indexed from 0, so the second character's price is at 1.
    EXPECT_EQ(gm().buytext->text, std::to_string(gm().buydummy[1]));
    // Lets the slide end first, so that it cannot be the reason the swipe launches nothing.
    // GamePurchase uses the same swipe to launch an owned character.
    Seconds(0.6);
    Swipe({0.5f, 0.3f}, {0.55f, 0.39f}, 0.1f);
    EXPECT_FALSE(player().flipped);
    EXPECT_FALSE(player().pressed);
}

struct PurchaseCase {
    const char* name;
    int coins;
    bool bought;
};

class GamePurchase : public GameRosterTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Each expectation turns on bought: a purchase takes the price, sets the ownership key and hides
// the buy button, while a refusal leaves coins and ownership alone, opens the panel and logs it.
TEST_P(GamePurchase, BuysWithEnoughCoinsOrOpensTheCoinsPanel) {
    const PurchaseCase& c = GetParam();
    eng::StoredSettings::SetInt("Coins", c.coins);
    GameManager::player() = 3;
    StartGame();
    // Character 3 has its price at index 2.
    const int price = gm().buydummy[2];
    ASSERT_TRUE(Click("buy"));
    Frames(1);
    EXPECT_EQ(gm().unlocked, c.bought);
    EXPECT_EQ(eng::StoredSettings::GetInt("Player3"), c.bought ? 1 : 0);
    EXPECT_EQ(Coins(), c.bought ? c.coins - price : c.coins);
    EXPECT_EQ(gm().buy->sceneObject().shownFlag(), !c.bought);
    EXPECT_EQ(player().storeobj->shownFlag(), !c.bought);
    EXPECT_EQ(Logged("reached"), !c.bought);
    if (c.bought) {
        Swipe({0.5f, 0.3f}, {0.55f, 0.39f}, 0.1f);
        EXPECT_TRUE(player().flipped) << "an owned character launches";
    }
}

// The last two rows sit on either side of the price: 100 coins buy and leave 0, while 99 are
// refused and stay 99.
INSTANTIATE_TEST_SUITE_P(Coins, GamePurchase,
                         ::testing::Values(PurchaseCase{"Enough", 500, true},
                                           PurchaseCase{"Exactly", 100, true},
                                           PurchaseCase{"TooFew", 99, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameRosterTest, TheCoinsPanelShowsTheBalanceAndCloses) {
    // Fewer than the second character costs, so pressing buy opens the panel instead of buying.
    eng::StoredSettings::SetInt("Coins", 7);
    GameManager::player() = 2;
    StartGame();
    ASSERT_TRUE(Click("buy"));
    Seconds(0.6);
    ASSERT_TRUE(player().storeobj->shownFlag());
    EXPECT_EQ(world().FindAny("cointext")->FindComponent<eng::Text>()->text, "7");
    ASSERT_TRUE(Click("storeclose"));
    Seconds(0.6);
    EXPECT_FALSE(player().storeobj->shownFlag());
}

TEST_F(GameRosterTest, UnlockAllOwnsTheWholeRoster) {
    StartGame();
    gm().UnLockAll();
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(eng::StoredSettings::GetInt(GameManager::OwnedKey(n)), 1) << n;
}

class GameScoreTest : public GameWorld {};

// The rotation is in degrees; points and coins are what one landing at that rotation adds to an
// empty account.
struct LandingCase {
    const char* name;
    eng::Vector3 euler;
    int points;
    int coins;
};

class GameLanding : public GameScoreTest, public ::testing::WithParamInterface<LandingCase> {};

// Calls the landing check directly with a rotation set by hand, so no flight or physics can
// disturb the angle. The character reference has to be set first, as no launch has happened. The
// best score starts at nothing, so the points of this landing become the best at once.
TEST_P(GameLanding, UprightPaysACoinTiltedScoresTwo) {
    const LandingCase& c = GetParam();
    StartGame();
    player().player = &Character();
    Character().transform().SetEulerAngles(c.euler);
    player().CheckRotation();
    EXPECT_EQ(GameManager::score(), c.points);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(gm().scoretext->text, std::to_string(c.points));
    EXPECT_EQ(eng::StoredSettings::GetInt("BestScore"), c.points);
}

// The rows bracket the lean at which a landing stops being upright: 59 degrees still pays the coin
// and 61 does not. Angles wrap at 360, so 301 is a lean of 59 the other way and 299 one of 61. A
// turn about the vertical is no lean, whatever its size.
INSTANTIATE_TEST_SUITE_P(Rotations, GameLanding,
                         ::testing::Values(LandingCase{"Upright", {0, 0, 0}, 1, 1},
                                           LandingCase{"LeaningFiftyNineForward", {59, 0, 0}, 1, 1},
                                           LandingCase{"LeaningSixtyOneForward", {61, 0, 0}, 2, 0},
                                           LandingCase{"OnItsSide", {0, 0, 90}, 2, 0},
                                           LandingCase{"OnItsOtherSide", {0, 0, 270}, 2, 0},
                                           LandingCase{"OnItsHead", {180, 0, 0}, 2, 0},
                                           LandingCase{"LeaningFiftyNineBack", {0, 0, 301}, 1, 1},
                                           LandingCase{"TiltedJustInside", {0, 0, 299}, 2, 0},
                                           LandingCase{"TurnedAboutTheVerticalOnly", {0, 135, 0}, 1, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameScoreTest, NoPayOutWhileDead) {
    StartGame();
    // Set up just as for a landing that pays, which leaves the death as the one reason for the
    // score to stay at 0.
    player().player = &Character();
    Player::dead() = true;
    player().CheckRotation();
    EXPECT_EQ(GameManager::score(), 0);
}

TEST_F(GameScoreTest, TheBestScoreIsStoredTheMomentItIsBeatenAndOnlyThen) {
    eng::StoredSettings::SetInt("BestScore", 2);
    StartGame();
    EXPECT_EQ(gm().bestscoretext->text, "BEST: 2");
    gm().IncreaseScore();
    gm().IncreaseScore();
    // Two points only equal the stored 2, and a tie is not a new best; the third point writes 3.
    EXPECT_EQ(eng::StoredSettings::GetInt("BestScore"), 2);
    gm().IncreaseScore();
    EXPECT_EQ(eng::StoredSettings::GetInt("BestScore"), 3) << "stored in the same call";
    // The label keeps the value it was given when the scene began, although the store already
    // holds 3.
    EXPECT_EQ(gm().bestscoretext->text, "BEST: 2");
}

TEST_F(GameScoreTest, SceneCreationResetsTheScoreAndDrawsABackground) {
    // The score is static and outlives a scene, so a value left by an earlier run has to be
    // cleared when the next scene is built.
    GameManager::score() = 7;
    StartGame();
    EXPECT_EQ(GameManager::score(), 0);
    ASSERT_FALSE(gm().panelimages.empty());
    // n1 is the index of the drawn background, so it must lie within the list before it is used to
    // look up the sprite.
    EXPECT_GE(GameManager::n1(), 0);
    EXPECT_LT(GameManager::n1(), static_cast<int>(gm().panelimages.size()));
    EXPECT_EQ(gm().panelimage->sprite, gm().panelimages[static_cast<size_t>(GameManager::n1())]);
}

TEST_F(GameScoreTest, TheCoinGrantAndGameDataHelpers) {
    StartGame();
    eng::StoredSettings::SetInt("Coins", 5);
    CallbacksController::AddCoins(7, RewardDescType::Rating, RewardType::Coins);
    EXPECT_EQ(Coins(), 12);
    // Despite its name this adds to the gold: 12 coins become 15, not 3.
    GameData::SetCurrency(eCurrencyType::gold, 3);
    EXPECT_EQ(Coins(), 15);
    // This currency is read from a key of its own, so it is still 0 while the coins stand at 15.
    EXPECT_EQ(GameData::GetCurrency(eCurrencyType::coins), 0);
    eng::StoredSettings::SetInt("GAMEKEY4COINS", 4);
    EXPECT_EQ(GameData::GetCurrency(eCurrencyType::coins), 4);
    // With no level stored yet the answer is 1, not 0.
    EXPECT_EQ(GameData::GetLevel(), 1);
    GameData::SetLevel(GameData::GetLevel() + 1);
    EXPECT_EQ(GameData::GetLevel(), 2);
    // With the key gone, a grant counts from 0 and leaves just its own 2 coins.
    eng::StoredSettings::DeleteKey("Coins");
    CallbacksController::AddCoins(2, RewardDescType::WelcomeGift, RewardType::WelcomeGift);
    EXPECT_EQ(Coins(), 2);
}

class GamePauseTest : public GameWorld {
protected:
    // Needs both the stopped clock and the visible panel. A false result therefore says that at
    // least one is missing, and tests that care which one check them separately.
    bool Paused() { return eng::Time::timeScale() == 0 && gm().pauseobj->shownFlag(); }
};

struct PauseCase {
    const char* name;
    bool byButton;
};

class GamePauseBy : public GamePauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(GamePauseBy, PausesHalfASecondLaterAndTheBackKeyResumesAtOnce) {
    StartGame();
    if (GetParam().byButton) {
        ASSERT_TRUE(Click("pause"));
        EXPECT_TRUE(Logged("pause"));
    } else {
        BackKey();
    }
    // The pause comes 0.5 s after the press: at 0.45 s the game still runs, at 0.55 s it is
    // stopped.
    Seconds(0.45);
    EXPECT_FALSE(Paused());
    Seconds(0.1);
    EXPECT_TRUE(Paused());
    // Frames go on during the next second but the game clock does not, so the two readings must be
    // equal to the last digit.
    double t = eng::Time::time();
    Seconds(1.0);
    EXPECT_EQ(eng::Time::time(), t) << "the game clock stands still";
    BackKey();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm().pauseobj->shownFlag());
}

INSTANTIATE_TEST_SUITE_P(Ways, GamePauseBy,
                         ::testing::Values(PauseCase{"Button", true}, PauseCase{"BackKey", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GamePauseTest, ResumeButtonHidesThePanel) {
    StartGame();
    // Called directly, this pauses at once; the half-second delay belongs to the button and the
    // back key.
    gm().ShowPause();
    ASSERT_TRUE(Paused());
    ASSERT_TRUE(Click("resume"));
    EXPECT_FALSE(Paused());
}

TEST_F(GamePauseTest, PauseStopsTheJumpTimeline) {
    StartGame();
    Swipe({0.5f, 0.3f}, {0.55f, 0.39f}, 0.1f);
    ASSERT_TRUE(player().flipped);
    gm().ShowPause();
    // Well over the 1.6 s a jump takes to release the character, so an unpaused timeline would
    // have finished.
    Seconds(3);
    EXPECT_TRUE(player().flipped) << "RemoveParent waits for the clock";
    // The next platform has not been spawned either: the newest one is still the first.
    EXPECT_EQ(player().createdobject.Get(), player().firstobj.Get());
    gm().HidePause();
    // The jump had hardly begun before the pause, so nearly all of its 1.6 s remains and 1.7 s is
    // enough to end it.
    Seconds(1.7);
    EXPECT_FALSE(player().flipped);
}

// While the second-chance panel is up: no pause by button or key, none when a delayed ShowPause comes,
// and presses are ignored.
TEST_F(GamePauseTest, TheSecondChancePanelRefusesPauseAndPresses) {
    StartGame();
    ASSERT_TRUE(Click("pause")); // ShowPause is now pending
    // Shown by hand while the pause is still pending, so the delayed call meets the panel when it
    // arrives.
    player().saveobj->SetShown(true);
    gm().GameActions("pause");
    BackKey();
    // Twice the pause delay, so each of the three attempts has had its time to act.
    Seconds(1.0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm().pauseobj->shownFlag());
    Swipe({0.3f, 0.3f}, {0.35f, 0.39f}, 0.1f);
    // The press point is still zero: the press was dropped when it came, not just the launch at
    // its end.
    EXPECT_EQ(player().startpos, eng::Vector3{});
    EXPECT_FALSE(player().pressed);
    EXPECT_FALSE(player().flipped);
}

TEST_F(GamePauseTest, OtherButtonNamesDoNothing) {
    StartGame();
    // Names are matched exactly, capitals included, and resume is not among the names handled
    // here.
    gm().GameActions("Pause");
    gm().GameActions("resume");
    Seconds(1.0);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Logged("pause"));
}

// Retry while paused waits for the clock: it reloads the scene 1 s of game time after the press.
TEST_F(GamePauseTest, RetryWhilePausedWaitsForTheClockToRun) {
    StartGame();
    gm().ShowPause();
    // A reload builds a new manager with another id, so comparing ids tells a reloaded scene from
    // the old one, though both are called Game.
    const eng::ObjectId before = gm().Id();
    ASSERT_TRUE(Click("retry"));
    Seconds(3);
    EXPECT_EQ(gm().Id(), before);
    EXPECT_FALSE(Logged("reached"));
    gm().HidePause();
    // The 3 s spent paused do not count: 0.9 s after resuming the old scene is still there, and at
    // 1.1 s it has been replaced.
    Seconds(0.9);
    EXPECT_EQ(gm().Id(), before);
    Seconds(0.2);
    EXPECT_TRUE(Logged("reached"));
    EXPECT_EQ(SceneName(), "Game");
    // The gm() calls below need the new scene's manager, so its presence is asserted first.
    ASSERT_NE(GameManager::instance().Get(), nullptr);
    EXPECT_NE(gm().Id(), before);
    EXPECT_TRUE(player().helpobj[0] && !player().helpobj[0]->shownFlag())
        << "hints only in the first game scene";
}

TEST_F(GamePauseTest, HomeResumesTheClockAndGoesToTheMenu) {
    StartGame();
    gm().ShowPause();
    ASSERT_TRUE(Click("home"));
    // The clock runs again as soon as the button is pressed, and the menu follows between 0.45 and
    // 0.55 s later.
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Seconds(0.45);
    EXPECT_EQ(SceneName(), "Game");
    Seconds(0.1);
    EXPECT_EQ(SceneName(), "Menu");
}

} // namespace
} // namespace gametest
