// SPDX-License-Identifier: MIT
#include "app/sim/SimSession.h"

#include "app/App.h"
#include "app/Window.h"
#include "app/WorldControls.h"
#include "app/sim/RevivalWatch.h"
#include "game/GameBot.h"
#include "game/GameManager.h"
#include "kit/GameData.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UIService.h"
#include "publisher/VexoBridge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>

namespace app::sim {
namespace {

// Plays one session of the app from a seed and turns it into a row of figures and at most one
// violation text. Run draws the player and the network's chances, starts the app, then goes frame
// by frame: the app advances, the trackers compare what changed with what the bot set out to
// cause, and the bot acts only when nothing covers the screen. Three random streams come from the
// one seed, so the order of draws within each is part of the result. Finish writes the figures in
// one fixed order, which the CSV columns depend on.
constexpr double kStep = eng::Clock::kFixedStep;
// Sizes every per-format array here. They are indexed by the format's enum value, so this has to
// grow when a format is added.
constexpr size_t kFormats = 6;

struct Player {
    double aimError = 0.25;
    double visitSeconds = 300; // patience, shortened by each full-screen advert
    int runsPerVisit = 5;
};

// Coins by where they came from or went; the balance must always equal the start plus all of them.
struct CoinLedger {
    // Each source is entered at zero so that its column exists even when it never paid; Finish
    // walks the map, so the columns come out in alphabetical order, not in this one.
    std::map<std::string, double> earned{{"landings", 0}, {"bonus", 0},     {"videos", 0},
                                         {"shares", 0},   {"subscribe", 0}, {"welcome", 0}};
    std::map<std::string, double> spent{{"revivals", 0}};
};

// What the bot did recently that may move the balance, with when it stops counting (session seconds).
struct Expectation {
    // Session time starts at 0, so -1 means nothing is expected; assigning {} brings an
    // expectation back to this state.
    double until = -1;
    int amount = 0; // revivals: the price
    bool Active(double now) const { return now <= until; }
};

// Plays once: Run changes the player, the ledger and the row as it goes. It keeps references to
// the scenario and the setup, so both must outlive it.
class Session {
public:
    Session(const Scenario& scenario, uint64_t batchSeed, uint64_t index, const SessionSetup& setup)
        : scenario_(scenario), setup_(setup), seed_(SessionSeed(batchSeed, index)), rng_(seed_),
          adRng_(MixSeed(seed_ ^ 0xAD)), netRng_(MixSeed(seed_ ^ 0x4E7)) {
        row_.index = index;
        row_.seed = seed_;
    }

    SessionRow Run();

private:
    void DrawPlayer();
    eng::Result<void> Configure(App& application);
    void ScriptNextLoads(eng::SimulatedAdNetwork& network, bool force);
    void ApplyNetworkSpells(eng::World& w);
    void WatchAdverts(eng::World& w);
    bool ActOnScreen(eng::World& w); // true when something covers the screen and the player waits
    void PlayMenu(eng::World& w);
    void PlayResults(eng::World& w);
    void TrackCoins(eng::World& w);
    void TrackProgress(eng::World& w);
    void Violate(const std::string& what);
    // Seconds since the app had started. Until Run sets startedAt_ this is the raw clock, which is
    // what Finish records when the start itself fails.
    double Now(eng::World& w) const { return w.clock().unscaledTime() - startedAt_; }
    // Asked only between runs, in the menu and on the results. During a run only the time counts,
    // and Run checks that itself.
    bool VisitOver(eng::World& w) const {
        return Now(w) >= player_.visitSeconds || runs_ >= player_.runsPerVisit;
    }
    void Finish(eng::World& w);

    const Scenario& scenario_;
    const SessionSetup& setup_;
    uint64_t seed_;
    SimRandom rng_;    // the player's choices
    SimRandom adRng_;  // the ad network's draws, so a choice does not move the adverts' sequence
    SimRandom netRng_; // the server's latencies
    SessionRow row_;
    Player player_;
    struct Chances {
        double fill = 1, loadError = 0, showError = 0;
    };
    std::array<Chances, kFormats> chances_{};
    std::vector<NetworkSpell> faults_;
    CoinLedger ledger_;
    double startedAt_ = 0;

    // ad network bookkeeping, per format
    std::array<int, kFormats> loadsSeen_{};
    // Counts already dealt with. The network's own counters only tell totals, so a difference from
    // these is how a new show or impression is noticed.
    std::array<int, kFormats> showsSeen_{};
    std::array<int, kFormats> impressionsSeen_{};
    std::array<double, kFormats> clicks_{};
    std::array<double, kFormats> valueMicros_{};
    // Empty while no full-screen advert is up; TrackProgress also reads it, to hold the stuck-run
    // timer while one plays.
    std::optional<double> adOnScreenSince_;
    double adCountdown_ = 0;
    std::vector<double> fullScreenTimes_;
    int bigAdsShown_ = 0;
    bool bigAdVisible_ = false;
    double bigAdSince_ = 0;

    // the player's state
    std::string scene_;
    // Counts only the frames in which nothing covered the screen. PlayMenu and PlayResults set it
    // back to make the player wait again.
    int sceneFrames_ = 0;
    int runs_ = 0;
    double scoreTotal_ = 0;
    int revivalsVideo_ = 0, revivalsCoins_ = 0, declined_ = 0;
    int promotionsTapped_ = 0, shares_ = 0, subscribes_ = 0, rewardedCoinsWatched_ = 0;
    bool menuChoicesMade_ = false;
    std::optional<double> awayUntil_; // the player is in another app (share sheet, channel page)
    Expectation expectRevival_, expectVideo_, expectShare_, expectSubscribe_;
    // Far enough back that the first offer of a session is never taken for a repeat within 30 s.
    double lastSecondChanceAt_ = -1000;
    double videoRevivalUntil_ = -1; // the second chance by video was asked for; its advert opens by then
    int coins_ = 0;
    bool coinsKnown_ = false;
    int coinsStart_ = 0;

    // progress watchdog
    double lastProgressAt_ = 0;
    int lastJumps_ = -1;
    int lastScore_ = -1;
    bool over_ = false;
    RevivalWatch revival_;
};

void Session::DrawPlayer() {
    const Population& p = scenario_.population;
    player_.aimError = p.aimError.Draw(rng_);
    // The scenario's longest session caps the draw: 12 minutes drawn against a limit of 10 gives
    // 600 s. Run's time limit relies on this cap.
    player_.visitSeconds = std::min(p.sessionMinutes.Draw(rng_), scenario_.maxSessionMinutes) * 60.0;
    // At least one run, since a draw of 0.3 would round to 0 and the visit would be over before
    // Play was pressed.
    player_.runsPerVisit = std::max(1, static_cast<int>(std::lround(p.runsPerVisit.Draw(rng_))));
    // This session's network: its chances per format and its random spells without network.
    for (eng::AdFormat f : eng::kAllAdFormats) {
        const FormatScenario& fs = scenario_.Format(f);
        Chances& c = chances_[static_cast<size_t>(f)];
        // A distribution can reach past the ends, so a fill drawn as 1.07 becomes 1.
        c.fill = std::clamp(fs.fill.Draw(adRng_), 0.0, 1.0);
        c.loadError = std::clamp(fs.loadError.Draw(adRng_), 0.0, 1.0);
        c.showError = std::clamp(fs.showError.Draw(adRng_), 0.0, 1.0);
    }
    const NetworkFaults& nf = scenario_.networkFaults;
    if (nf.perMinute > 0) {
        const double end = scenario_.maxSessionMinutes * 60;
        for (double t = 0; t < end;) {
            // Exponential gaps, so spells come at random with the given mean rate while the
            // network is up. At 0.5 per minute a draw of 0.5 gives 0.693 * 120, about 83 s. Taking
            // the log of 1 minus the draw makes a draw of 0 a gap of 0 and not an infinite one.
            // The spell's own length is added to t below, so the next one starts after it has
            // ended.
            t += -std::log(1 - netRng_.Unit()) * 60.0 / nf.perMinute; // the next spell's start
            const double lasting = nf.seconds.Draw(netRng_);
            if (t < end) faults_.push_back({t, t + lasting, nf.reachability});
            t += lasting;
        }
    }
}

eng::Result<void> Session::Configure(App& application) {
    // Works on a copy of the scenario's settings and puts this batch's server in all three
    // addresses, whatever the scenario gave. It must run before the app starts.
    nlohmann::json settings = scenario_.config;
    settings["remoteConfigUrl"] = setup_.serverUrl;
    settings["gameSettingsLink"] = setup_.serverUrl + "/vexo/mobile/";
    settings["imglink"] = setup_.serverUrl + "/mobilegames/datagames/imgads/";
    if (eng::Result<void> set = application.SetConfig(settings); !set)
        return eng::Error{"config: " + set.error().message};
    return {};
}

// Each load takes the script in force when it is asked for: the next load's outcome is drawn as soon as the
// previous one has been asked for.
void Session::ScriptNextLoads(eng::SimulatedAdNetwork& network, bool force) {
    for (eng::AdFormat f : eng::kAllAdFormats) {
        const size_t i = static_cast<size_t>(f);
        const FormatScenario& fs = scenario_.Format(f);
        eng::AdLoadScript& script = network.Script(f);
        // Forced once before the app starts, so the loads asked for during start-up already have a
        // script. After that a changed counter means a load took the current script, and a new one
        // is drawn for the load to come.
        if (force || network.LoadsRequested(f) != loadsSeen_[i]) {
            loadsSeen_[i] = network.LoadsRequested(f);
            script.latency = std::max(0.0, fs.latency.Draw(adRng_));
            script.error = adRng_.Chance(chances_[i].loadError) ? "Network error." : "";
            // Drawn even when an error was just drawn, so the outcome of one chance does not
            // decide whether the next is asked for.
            script.fill = adRng_.Chance(chances_[i].fill);
            script.countdown = fs.countdown;
            script.expireAfter = fs.expireAfter;
        }
        // Kept apart from the loads: the outcome of a show stays as drawn until a show is asked
        // for, however many loads come in between.
        if (force || network.ShowsRequested(f) != showsSeen_[i]) {
            showsSeen_[i] = network.ShowsRequested(f);
            script.showError = adRng_.Chance(chances_[i].showError) ? "The ad failed to show." : "";
        }
    }
}

void Session::ApplyNetworkSpells(eng::World& w) {
    // Full network unless a spell says otherwise. The end of a spell is not part of it: one from
    // 10 to 20 acts at 10 and no longer at 20. Where spells overlap the last one looked at wins,
    // so the random ones go over the scenario's own. Their names must be ones ParseReachability
    // knows, as its result is used directly.
    eng::NetworkReachability want = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    const double t = Now(w);
    for (const NetworkSpell& spell : scenario_.network)
        if (t >= spell.from && t < spell.to) want = *ParseReachability(spell.reachability);
    for (const NetworkSpell& spell : faults_)
        if (t >= spell.from && t < spell.to) want = *ParseReachability(spell.reachability);
    // Set only on a change, so the app is told at the edges of a spell and not on every frame.
    if (Reachability(w) != want) SetReachability(w, want);
}

void Session::WatchAdverts(eng::World& w) {
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    for (eng::AdFormat f : eng::kAllAdFormats) {
        const size_t i = static_cast<size_t>(f);
        const int shown = network.Impressions(f);
        // Catches up one impression at a time, so two in the same frame are each paid, clicked and
        // counted. Value and clicks are added only when the network accepted them.
        for (; impressionsSeen_[i] < shown; ++impressionsSeen_[i]) {
            const FormatScenario& fs = scenario_.Format(f);
            if (fs.valueMicros > 0 && network.RaisePaid(f, {fs.valueMicros, "USD"}))
                valueMicros_[i] += static_cast<double>(fs.valueMicros);
            const bool fullScreen = f != eng::AdFormat::Banner && f != eng::AdFormat::MediumRectangle;
            if (fullScreen) {
                fullScreenTimes_.push_back(Now(w));
                // Tolerance: each full-screen advert takes part of what is left of the visit.
                const double left = std::max(0.0, player_.visitSeconds - Now(w));
                // With 300 s of patience and a tolerance of 0.1, an advert at 100 s takes a tenth
                // of the 200 s left and makes it 280. The floor of 0 above matters once patience
                // has run out: at 310 s, 10 s too late would otherwise be taken off as a negative
                // and lengthen the visit.
                player_.visitSeconds -= left * scenario_.population.adTolerance;
            }
            if (rng_.Chance(fs.clickRate)) {
                const bool clicked = fullScreen ? network.UserClick() : network.UserClickBanner(f);
                if (clicked) clicks_[i] += 1;
            }
        }
    }
}

bool Session::ActOnScreen(eng::World& w) {
    // Looks for what covers the screen in a fixed order: a full-screen advert, then the big
    // advert, then the player being in another app. Returning true makes Run skip the bot and the
    // scene's frame count, so waits in the menu and on the results stand still meanwhile.
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    const double now = Now(w);
    if (std::optional<eng::FullScreenAdView> ad = network.OnScreen()) {
        if (!adOnScreenSince_) {
            adOnScreenSince_ = now;
            // Kept from the first frame because the advert's own countdown runs down, while the
            // limits below need its full length.
            adCountdown_ = ad->countdownRemaining;
            // A rewarded advert pays when it is watched to the end, on its close or a moment after.
            if (ad->format == eng::AdFormat::Rewarded || ad->format == eng::AdFormat::RewardedInterstitial) {
                // The coins may arrive up to 15 s after the countdown: a 30 s advert opened at 100
                // s is expected to pay until 145 s. The amount is left 0, since only revivals
                // compare it.
                expectVideo_ = {now + adCountdown_ + 15, 0};
                // Counts as a revival by video only when it opens in the time the second-chance
                // answer allowed. Clearing that time keeps a later advert from being counted for
                // the same answer.
                if (now <= videoRevivalUntil_) ++revivalsVideo_, videoRevivalUntil_ = -1;
            }
            if (bigAdVisible_) Violate("a full-screen advert opened over the publisher's big advert");
        }
        if (now - *adOnScreenSince_ > adCountdown_ + 10)
            Violate("a " + std::string(eng::AdFormatName(ad->format)) + " advert stayed on screen " +
                    std::to_string(static_cast<int>(now - *adOnScreenSince_)) + " s past its countdown");
        // The viewer watches to the end, then closes it (a rewarded one pays first).
        if (ad->countdownRemaining <= 0 && ad->closeAllowed) {
            // When a pending reward is granted in this frame the close waits for a later one; with
            // none pending, or none granted, the advert is closed at once.
            if (!(ad->rewardPending && network.UserEarnReward())) network.UserClose();
        }
        return true;
    }
    adOnScreenSince_.reset();
    const bool big = VexoBridge::IsBigAdVisible();
    if (big && !bigAdVisible_) {
        ++bigAdsShown_;
        bigAdSince_ = now;
        if (!fullScreenTimes_.empty() && fullScreenTimes_.back() > now - kStep * 2)
            Violate("the publisher's big advert opened as a full-screen advert closed");
    }
    bigAdVisible_ = big;
    if (big) {
        // The player looks at it for a second, then presses whichever close button takes the
        // click, portrait first. This is tried on each frame until the advert has gone.
        if (now - bigAdSince_ >= 1.0) {
            auto& ui = w.Get<eng::UIService>();
            if (!ui.ClickByName("btnCloseBigAdPortrait")) ui.ClickByName("btnCloseBigAdLandscape");
        }
        return true;
    }
    if (awayUntil_) {
        if (now < *awayUntil_) return true;
        awayUntil_.reset();
        // Coming back uses up this frame as well, so the bot's next move is made with the app in
        // focus.
        SetFocus(w, true);
        return true;
    }
    return false;
}

void Session::PlayMenu(eng::World& w) {
    // Lets the menu stand for 60 uncovered frames before anything is pressed.
    if (sceneFrames_ < 60) return;
    if (VisitOver(w)) {
        over_ = true;
        return;
    }
    auto& ui = w.Get<eng::UIService>();
    const double now = Now(w);
    const Population& p = scenario_.population;
    if (!menuChoicesMade_) {
        // One set of choices per stay in the menu. The flag is cleared only when Play takes the
        // click, so the frames spent waiting here do not draw them again.
        menuChoicesMade_ = true;
        if (rng_.Chance(p.tapPromotion) && ui.ClickByName("moregames")) ++promotionsTapped_;
        if (rng_.Chance(p.openCoinsPanel) && ui.ClickByName("store")) {
            // Thirty more uncovered frames pass before the check at the top lets the player act
            // again.
            sceneFrames_ = 30; // a moment in the panel
            return;
        }
    }
    // In the coins panel: share or subscribe (both leave for another app for a while), then close it.
    if (ui.ClickByName("storeclose")) {
        // Subscribing is drawn only when sharing did not come about, so one look at the panel
        // leads to one trip away at most.
        if (rng_.Chance(p.share) && ui.ClickByName("storeshare")) {
            ++shares_;
            // The trip lasts 2 to 10 s, which leaves at least 20 s after the return for the coins
            // to come in. ActOnScreen ends the trip and gives the focus back.
            expectShare_ = {now + 30, 0};
            w.Get<eng::ShareSheet>().Close();
            SetFocus(w, false);
            awayUntil_ = now + rng_.Uniform(2, 10);
        } else if (rng_.Chance(p.subscribe) && ui.ClickByName("storesubscribe")) {
            ++subscribes_;
            expectSubscribe_ = {now + 30, 0};
            SetFocus(w, false);
            awayUntil_ = now + rng_.Uniform(2, 10);
        }
        sceneFrames_ = 30;
        return;
    }
    if (ui.ClickByName("Play")) menuChoicesMade_ = false;
}

void Session::PlayResults(eng::World& w) {
    // One decision, on exactly the 90th uncovered frame. Watching a video sets the count back to
    // 60, so the question comes up again 30 frames after the advert and may be answered with
    // another video.
    if (sceneFrames_ != 90) return;
    auto& ui = w.Get<eng::UIService>();
    if (rng_.Chance(scenario_.population.watchRewardedCoins) && ui.ClickByName("video")) {
        ++rewardedCoinsWatched_;
        sceneFrames_ = 60; // back here once the advert is over
        return;
    }
    // Home is pressed when the visit is over, and also when the retry button does not take the
    // click. With 5 runs per visit the fifth result leads home, where PlayMenu ends the session.
    if (VisitOver(w) || !ui.ClickByName("retry")) ui.ClickByName("home");
}

void Session::TrackCoins(eng::World& w) {
    const int coins = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
    if (!coinsKnown_) {
        coinsKnown_ = true;
        // The first balance seen is the start of the ledger and is not judged, as there is nothing
        // to compare it with.
        coins_ = coinsStart_ = coins;
        return;
    }
    // The net change since the last call: everything that moved the balance in one frame is booked
    // as a single entry.
    const int delta = coins - coins_;
    coins_ = coins;
    if (coins < 0) Violate("the coin balance fell to " + std::to_string(coins));
    if (delta == 0) return;
    const double now = Now(w);
    auto credit = [&](const char* source) { ledger_.earned[source] += delta; };
    if (delta < 0) {
        // A fall must match the offered price exactly and come within 5 s of the answer. At a
        // price of 50, going from 120 to 70 is a revival and going to 71 is a violation.
        if (expectRevival_.Active(now) && -delta == expectRevival_.amount) {
            ledger_.spent["revivals"] += -delta;
            expectRevival_ = {};
            ++revivalsCoins_;
        } else {
            Violate("the coins fell by " + std::to_string(-delta) + " with nothing bought");
        }
        return;
    }
    // The first match takes the whole rise, so the order decides. One coin during a run is a
    // landing unless a video is due to pay; each expectation is cleared once used. coins_ already
    // holds the new balance, so coins_ - delta is the old one: a rise from 0 before any finished
    // run is the welcome gift, and this is asked before bonus. So +5 in a run is a bonus with 40
    // coins held, but a welcome in the first run with none.
    if (scene_ == "Game" && delta == 1 && !expectVideo_.Active(now))
        credit("landings");
    else if (expectVideo_.Active(now))
        credit("videos"), expectVideo_ = {};
    else if (expectShare_.Active(now))
        credit("shares"), expectShare_ = {};
    else if (expectSubscribe_.Active(now))
        credit("subscribe"), expectSubscribe_ = {};
    else if (coins_ - delta == 0 && runs_ == 0)
        credit("welcome");
    else if (scene_ == "Game")
        credit("bonus");
    else
        Violate("the coins rose by " + std::to_string(delta) + " with nothing earned");
}

void Session::TrackProgress(eng::World& w) {
    const double now = Now(w);
    const int score = GameManager::score();
    // Anything but a plain, uncovered run with an unchanged score restarts the timer. The advert
    // flags are those ActOnScreen left on the previous frame, since Run calls this first.
    if (scene_ != "Game" || score != lastScore_ || adOnScreenSince_ || bigAdVisible_ || awayUntil_) {
        lastScore_ = score;
        lastProgressAt_ = now;
        return;
    }
    // A bot that aims keeps jumping: a minute in a run with no change of score is a stuck run.
    if (now - lastProgressAt_ > scenario_.watchdogSeconds) {
        char what[96];
        std::snprintf(what, sizeof what, "the run made no progress for %g s", scenario_.watchdogSeconds);
        Violate(what);
    }
}

void Session::Violate(const std::string& what) {
    // Only the first broken rule is kept, as later ones may follow from it. The loop ends at its
    // next check, so the rest of the current frame can still report without effect.
    if (row_.violation.empty()) row_.violation = what;
    over_ = true;
}

void Session::Finish(eng::World& w) {
    // Every way out of Run once the app exists comes through here, failed starts too, so each row
    // has the same names in the same order. Summarise reads figures by position and CsvLine writes
    // no names; a figure added under a condition would shift the columns after it.
    auto& f = row_.figures;
    const double seconds = Now(w);
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    f.emplace_back("player_aim_error", player_.aimError);
    f.emplace_back("player_runs_per_visit", player_.runsPerVisit);
    f.emplace_back("game_seconds", seconds);
    f.emplace_back("runs", runs_);
    f.emplace_back("score_total", scoreTotal_);
    f.emplace_back("best_score", eng::StoredSettings::GetInt("BestScore", 0));
    f.emplace_back("coins_start", coinsStart_);
    f.emplace_back("coins_end", coins_);
    for (const auto& [source, n] : ledger_.earned)
        f.emplace_back("coins_" + source, n);
    for (const auto& [sink, n] : ledger_.spent)
        f.emplace_back("spent_" + sink, n);
    f.emplace_back("revivals_video", revivalsVideo_);
    f.emplace_back("revivals_coins", revivalsCoins_);
    f.emplace_back("second_chances_declined", declined_);
    f.emplace_back("rewarded_coins_watched", rewardedCoinsWatched_);
    f.emplace_back("shares", shares_);
    f.emplace_back("subscribes", subscribes_);
    f.emplace_back("promotions_tapped", promotionsTapped_);
    double revenue = 0;
    for (eng::AdFormat fmt : eng::kAllAdFormats) {
        const size_t i = static_cast<size_t>(fmt);
        const std::string n = eng::AdFormatName(fmt);
        f.emplace_back(n + "_requests", network.LoadsRequested(fmt));
        f.emplace_back(n + "_fills", network.LoadsFilled(fmt));
        f.emplace_back(n + "_impressions", network.Impressions(fmt));
        f.emplace_back(n + "_clicks", clicks_[i]);
        f.emplace_back(n + "_value_micros", valueMicros_[i]);
        revenue += valueMicros_[i];
    }
    f.emplace_back("revenue_micros", revenue);
    f.emplace_back("interstitials_paced_away", VexoBridge::interstitialsPacedAway());
    f.emplace_back("big_ads_shown", bigAdsShown_);
    f.emplace_back("fullscreen_ads", static_cast<double>(fullScreenTimes_.size()));
    // -1 stands for no full-screen advert at all, as 0 would be a time.
    f.emplace_back("first_ad_seconds", fullScreenTimes_.empty() ? -1 : fullScreenTimes_.front());
    double gaps = 0;
    // Adverts at 30, 90 and 210 s give gaps of 60 and 120, a mean of 90. With fewer than two there
    // is no gap and the figure is -1.
    for (size_t i = 1; i < fullScreenTimes_.size(); ++i)
        gaps += fullScreenTimes_[i] - fullScreenTimes_[i - 1];
    f.emplace_back("mean_seconds_between_fullscreen",
                   fullScreenTimes_.size() < 2 ? -1
                                               : gaps / static_cast<double>(fullScreenTimes_.size() - 1));
}

SessionRow Session::Run() {
    DrawPlayer();
    std::error_code ec;
    // Emptied before the app is made, so no coins or best score from an earlier session are found.
    // Errors go to ec and do not stop the session.
    std::filesystem::remove_all(setup_.dataDir, ec);
    std::filesystem::create_directories(setup_.dataDir, ec);
    AppOptions options;
    options.dataDir = setup_.dataDir;
    options.seed = seed_;
    eng::Log::SetCapture(true);
    eng::Log::SetEcho(setup_.verbose);
    // Throws away lines left from before, so an error logged by an earlier session is not blamed
    // on this one.
    eng::Log::TakeCaptured();
    App application(options);
    eng::World& w = application.world();
    if (eng::Result<void> configured = Configure(application); !configured) {
        Violate(configured.error().message);
        Finish(w);
        return row_;
    }
    // A fixed wall clock: the same session on any day.
    SetWallClock(w, 1767261600); // 2026-01-01T10:00:00Z
    // The server answers when the scenario says, in game time, however fast it really is.
    w.Get<eng::HttpService>().client().SetScriptedLatency(
        {[&w] { return w.clock().unscaledTime(); },
         [this](const std::string&) { return scenario_.serverLatency.Draw(netRng_); }});
    // Declared after the application, so it is destroyed before it.
    std::unique_ptr<eng::Backend> window;
    if (setup_.window) {
        eng::Result<std::unique_ptr<eng::Backend>> opened = OpenWindow(application);
        if (!opened) {
            Violate("no window to watch in: " + opened.error().message);
            Finish(w);
            return row_;
        }
        window = std::move(opened).value();
    }
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    // Has to come before Start, or the first loads would run with the network's own defaults
    // instead of the scenario's chances.
    ScriptNextLoads(network, true);
    if (eng::Result<void> started = application.Start(std::nullopt); !started) {
        Violate("the app did not start: " + started.error().message);
        Finish(w);
        return row_;
    }
    // Taken after Start, so start-up does not use up the player's patience.
    startedAt_ = w.clock().unscaledTime();

    game::GameBot::Options botOptions;
    botOptions.seed = MixSeed(seed_ ^ 0xB07);
    botOptions.aimError = static_cast<float>(player_.aimError);
    botOptions.secondChance = [this, &w](int price, int coins) -> std::string {
        const Population& p = scenario_.population;
        // The three weights need not add up to 1. With 2, 1 and 1 a draw of 0.6 becomes 2.4: past
        // video, within coins. If the player cannot pay the price, it falls through to declining.
        const double total = p.secondChanceVideo + p.secondChanceCoins + p.secondChanceDecline;
        const double pick = rng_.Unit() * total;
        // The draw above is made even for a repeated offer. A second offer within 30 s is declined
        // whatever was drawn, so an answer that led nowhere cannot keep the bot asking for ever.
        const bool again = Now(w) - lastSecondChanceAt_ < 30; // the first answer did nothing
        lastSecondChanceAt_ = Now(w);
        if (again) {
            ++declined_;
            return "saveclose1";
        }
        if (pick < p.secondChanceVideo) {
            videoRevivalUntil_ = Now(w) + 10;
            return "savevideo";
        }
        if (pick < p.secondChanceVideo + p.secondChanceCoins && coins >= price) {
            // Tells TrackCoins which fall in the balance to accept, and for how long.
            expectRevival_ = {Now(w) + 5, price};
            return "savecoins";
        }
        ++declined_;
        return "saveclose1";
    };
    game::GameBot bot(w, botOptions);

    // A 10 minute limit gives 720 s. Patience never exceeds the limit itself, so only a session
    // that fails to wind down gets this far.
    const double limit = scenario_.maxSessionMinutes * 60.0 + 120; // room to reach the menu at the end
    while (!over_ && !w.quitRequested) {
        ApplyNetworkSpells(w);
        application.Frame();
        if (window) {
            // Watching: the frames are shown at the display's pace; closing the window ends the replay.
            if (!window->PumpEvents(w)) break;
            window->Present(w, {});
        }
        // After the frame, so loads it asked for have taken their script before the next is drawn.
        ScriptNextLoads(network, false);
        for (const eng::LogLine& line : eng::Log::TakeCaptured())
            if (line.level == eng::LogLevel::Error && line.text.find("Unhandled") != std::string::npos)
                Violate("the app logged: " + line.text);
        const std::string& scene = w.activeScene().name;
        // Done before the trackers, because TrackCoins and TrackProgress judge by scene_ and
        // runs_. Only going from Game to LevelComplete counts as a finished run, and the score is
        // read on that very frame.
        if (scene != scene_) {
            if (scene_ == "Game" && scene == "LevelComplete") {
                ++runs_;
                scoreTotal_ += GameManager::score();
            }
            scene_ = scene;
            sceneFrames_ = 0;
        }
        WatchAdverts(w);
        TrackCoins(w);
        TrackProgress(w);
        if (scene == "Game")
            if (std::optional<std::string> lost = revival_.Observe(w)) Violate(*lost);
        if (Now(w) > limit) {
            Violate("the session did not end within its time");
            break;
        }
        if (ActOnScreen(w)) continue;
        ++sceneFrames_;
        // visitSeconds may have shrunk through adverts since the run began. The score is added but
        // runs_ is not, so score_total can include a run that the runs figure leaves out.
        if (scene == "Game" && Now(w) >= player_.visitSeconds) {
            // Out of patience mid-run: the player leaves the app; the run counts as far as it went.
            scoreTotal_ += GameManager::score();
            break;
        }
        if (scene == "Game")
            bot.Tick();
        else if (scene == "Menu")
            PlayMenu(w);
        else if (scene == "LevelComplete")
            PlayResults(w);
        else if (sceneFrames_ > 60 * 120)
            Violate("the app stayed on \"" + scene + "\" for two minutes");
    }
    Finish(w);
    // Leaves the capture empty of this session's lines before the row is handed back.
    eng::Log::TakeCaptured();
    return row_;
}

void AppendNumber(std::string& out, double v) {
    if (std::isnan(v))
        out += "nan";
    else if (std::isinf(v))
        out += v > 0 ? "inf" : "-inf";
    else
        out += eng::ShortestText(v); // the same text on every build
}

} // namespace

double SessionRow::Get(const std::string& name) const {
    // An unknown name reads as 0, the same as a figure that really is 0.
    for (const auto& [n, v] : figures)
        if (n == name) return v;
    return 0;
}

SessionRow RunSession(const Scenario& scenario, uint64_t batchSeed, uint64_t index,
                      const SessionSetup& setup) {
    // The seed comes from the batch seed and the index alone, so one session can be played again
    // without those before it.
    Session session(scenario, batchSeed, index, setup);
    return session.Run();
}

std::string CsvHeader(const SessionRow& any) {
    // The names must follow the order of CsvLine's values; any row will do, as all share the same
    // names.
    std::string out = "session,seed";
    for (const auto& [name, v] : any.figures)
        out += "," + name;
    out += ",violation\n";
    return out;
}

std::string CsvLine(const SessionRow& row) {
    std::string out = std::to_string(row.index) + "," + std::to_string(row.seed);
    for (const auto& [name, v] : row.figures) {
        out += ',';
        AppendNumber(out, v);
    }
    out += ',';
    // A violation is one line of text; quotes doubled as CSV wants.
    if (!row.violation.empty()) {
        out += '"';
        for (char c : row.violation) {
            // A line break becomes a space, so a row stays on one line. The text say "hi" is
            // written as "say ""hi"""; with no violation the last field is left empty.
            if (c == '\n' || c == '\r') c = ' ';
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += '\n';
    return out;
}

} // namespace app::sim
