// SPDX-License-Identifier: MIT
// Stored counters and balances at the ends of their range: every place that adds to one holds it there
// instead of wrapping to the other end.
#include "game/GameManager.h"
#include "kit/CallbacksController.h"
#include "platform/storage/StoredSettings.h"
#include "support/AppFixture.h"

#include <climits>

using nlohmann::json;

namespace {

// Each value is one run of the parameterised test below: a number is stored under a key, a scene
// is started, a component method may be called, game time passes and the key is read back. All of
// it goes through drive commands, so another place to check needs only another row.
struct Counter {
    const char* place;
    const char* key;
    int stored;
    const char* scene;
    bool storedAfterStart; // the start itself reads the key: stored once the scene is up
    json call;             // a drive `call`, or null
    double seconds;        // game time for what follows the call
    // Not the end of the range in each row: the two strip indexes start at INT_MAX and are
    // expected back at 1 and 0.
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counter. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Counter& c, std::ostream* os) {
    *os << c.place;
}

// The stored values lie at an end or so near it that the step would cross it: 2,000,000,000 plus
// 1,000,000,000 is 3,000,000,000, past INT_MAX at 2,147,483,647. A nullptr call becomes a null
// json, and then starting the scene and running it is the whole step.
const Counter kCounters[] = {
    {"the level reached on the results screen", "Level", INT_MAX, "LevelComplete", false, nullptr, 0.1,
     INT_MAX},
    {"the results screen's video reward",
     "Coins",
     INT_MAX - 3,
     "LevelComplete",
     false,
     {{"component", "LevelComplete"}, {"method", "CallBackRewardedV"}},
     0.1,
     INT_MAX},
    {"the legacy manager's session count", "SessionCount", INT_MAX, "MenuSample", false, nullptr, 0.1,
     INT_MAX},
    {"a rewarded follow of 1e9 coins through the coin grant",
     "Coins",
     2'000'000'000,
     "MenuSample",
     false,
     {{"component", "AdManager"}, {"method", "YoutubeSubscribe"}, {"args", {1e9}}},
     3,
     INT_MAX},
    {"the social strip's index",
     "ScocialBtnType",
     INT_MAX,
     "MenuSample",
     true,
     {{"component", "SocialBtnsController"}, {"method", "GetBtnDisplay"}},
     0.1,
     1},
    {"the more-games strip's index",
     "LastShownMGIndex",
     INT_MAX,
     "MenuSample",
     true,
     {{"component", "LCMoreGames"}, {"method", "SetMGList"}},
     0.1,
     0},
    {"the sample menu's video reward",
     "MyCoins",
     INT_MAX - 999,
     "MenuSample",
     false,
     {{"component", "MenuSample"}, {"method", "CallBackWatchVideo"}},
     0.1,
     INT_MAX},
    {"coins added on the sample level selection",
     "MyCoins",
     INT_MAX,
     "LevelSelectionSample",
     false,
     {{"component", "LevelSelectionSample"}, {"method", "AddCoins"}, {"args", {1000}}},
     0.1,
     INT_MAX},
    {"coins taken away at the bottom of the range",
     "MyCoins",
     INT_MIN,
     "LevelSelectionSample",
     false,
     {{"component", "LevelSelectionSample"}, {"method", "AddCoins"}, {"args", {-1000}}},
     0.1,
     INT_MIN},
};

class StoredCounters : public testsupport::AppFixture, public ::testing::WithParamInterface<Counter> {};

TEST_P(StoredCounters, HoldAtTheEndOfTheRangeWhereTheyWouldWrap) {
    const Counter& c = GetParam();
    // Built once, sent at one of two moments: before the start, so the scene meets the value, or
    // after it, where the start would have used the key first.
    const json store = {{"cmd", "prefs"}, {"set", c.key}, {"int", c.stored}};
    if (!c.storedAfterStart) {
        ASSERT_TRUE(Send(store)["ok"].get<bool>());
    }
    ASSERT_TRUE(Send({{"cmd", "start"}, {"scene", c.scene}})["ok"].get<bool>());
    if (c.storedAfterStart) {
        ASSERT_TRUE(Send(store)["ok"].get<bool>());
    }
    if (!c.call.is_null()) {
        // The row is const and shared, so the command name goes into a copy.
        json call = c.call;
        call["cmd"] = "call";
        const json answer = Send(call);
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    }
    Send({{"cmd", "advance"}, {"seconds", c.seconds}});
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", c.key}})["value"], c.expected) << c.place;
}

INSTANTIATE_TEST_SUITE_P(Places, StoredCounters, ::testing::ValuesIn(kCounters),
                         [](const ::testing::TestParamInfo<Counter>& p) {
                             // GoogleTest allows no spaces or apostrophes in a test name, so only
                             // letters and digits are kept: "the social strip's index" becomes
                             // "thesocialstripsindex". Places must still differ after that.
                             std::string n;
                             for (char ch : std::string(p.param.place))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                             return n;
                         });

class StoredCountersInCode : public testsupport::AppFixture {};

TEST_F(StoredCountersInCode, TheCoinGrantAndTheRunsTotalHoldAtTheTop) {
    PrepareStorage();
    eng::StoredSettings::SetInt("Coins", INT_MAX);
    // Room for 10 more coins, while the score set below is worth at least 1000 * 20 = 20,000.
    eng::StoredSettings::SetInt("TotalCoins", INT_MAX - 10);
    GameManager::score(world()) = 1000; // times 20 to 49 coins a point on the results screen
    Start("LevelComplete");
    // The largest amount on a full balance: the sum, 4,294,967,294, would wrap to -2 in 32 bits.
    CallbacksController::AddCoins(INT_MAX, RewardDescType::WatchVideo, RewardType::Coins);
    Frames(2);
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), INT_MAX);
    EXPECT_EQ(eng::StoredSettings::GetInt("TotalCoins"), INT_MAX);
}

TEST_F(StoredCountersInCode, ADriveCallWithANumberThatDoesNotFitItsParameterIsRefusedNotCast) {
    PrepareStorage();
    eng::StoredSettings::SetInt("Coins", 5);
    Start("MenuSample");
    // Far too large, one past INT_MAX, far too small, and a fraction. Casting the first three to
    // int would be undefined behaviour; the last would silently lose its half.
    for (double coins : {1e300, 2147483648.0, -1e300, 2.5}) {
        const json answer = Send(
            {{"cmd", "call"}, {"component", "AdManager"}, {"method", "YoutubeSubscribe"}, {"args", {coins}}});
        EXPECT_FALSE(answer["ok"].get<bool>()) << coins;
    }
    // The same wait as the table's row for this method, so a grant that had slipped through would
    // show in the balance.
    Seconds(3);
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), 5);
}

} // namespace
