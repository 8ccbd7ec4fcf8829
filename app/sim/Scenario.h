// SPDX-License-Identifier: MIT
#pragma once
// A simulation scenario: what the ad network, the network, the publisher's server and the players do.
// Read from JSON (docs/simulator.md has the fields and an example); a bad file is refused with the path of
// the field and what is wrong with it ("formats.interstitial.fill: must be a number from 0 to 1").
#include "app/sim/SimRandom.h"
#include "platform/core/Result.h"
#include "platform/sdk/AdTypes.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app::sim {

// A number drawn per use: fixed, uniform in [min, max], or log-normal with a median and a spread (the
// standard deviation of its logarithm), cut at max when one is given.
struct Spread {
    enum class Kind { Fixed, Uniform, LogNormal };
    Kind kind = Kind::Fixed;
    double value = 0; // Fixed; LogNormal: the median
    double min = 0, max = 0;
    double sigma = 0; // LogNormal
    double Draw(SimRandom& rng) const;
};

// What loads and shows of one advert format do, and what each impression is worth.
struct FormatScenario {
    Spread fill{Spread::Kind::Fixed, 1};      // chance that a load is filled, drawn per session
    Spread latency{Spread::Kind::Fixed, 0.3}; // game seconds from the load call to its completion
    Spread loadError;     // chance that a load fails with a network-side error, drawn per session
    Spread showError;     // chance that a show fails, drawn per session
    double countdown = 5; // full screen: seconds until it may be closed
    std::optional<double> expireAfter; // seconds after loading from which it can no longer be shown
    int64_t valueMicros = 0;           // paid per impression, as the paid events carry it
    double clickRate = 0;              // chance that a person clicks an impression
};

// A spell of game time with the network in one state ("none", "carrier", "lan").
struct NetworkSpell {
    double from = 0, to = 0; // game seconds since the session began
    std::string reachability = "none";
};

// Spells without network falling at random through a session: so many a game minute on average, each
// lasting a drawn number of seconds.
struct NetworkFaults {
    double perMinute = 0;
    Spread seconds{Spread::Kind::Uniform, 0, 2, 30};
    std::string reachability = "none";
};

// Who plays: each session draws one player from these.
struct Population {
    Spread aimError{Spread::Kind::Uniform, 0, 0.1, 0.4};   // skill: world units of aim noise
    Spread sessionMinutes{Spread::Kind::Uniform, 0, 2, 5}; // patience: game minutes of the visit
    Spread runsPerVisit{Spread::Kind::Uniform, 0, 3, 12};  // patience: runs before leaving
    // Tolerance, an assumption of the scenario: each full-screen advert seen takes this fraction of the
    // visit's remaining time away (a player who leaves sooner plays less).
    double adTolerance = 0.05;
    // The second chance: weights of taking it by video, by coins, or not at all.
    double secondChanceVideo = 0.3, secondChanceCoins = 0.2, secondChanceDecline = 0.5;
    double watchRewardedCoins = 0.2; // on the results screen, the "+10 COINS" video
    double share = 0.05;             // in the coins panel, per visit to the menu
    double subscribe = 0.02;
    double tapPromotion = 0.03;  // the more-games strip
    double openCoinsPanel = 0.1; // per visit to the menu
};

struct Scenario {
    std::string name = "scenario";
    double maxSessionMinutes = 5; // no session plays longer than this, whoever plays it
    double watchdogSeconds = 60;  // a run whose score stands still this long is stuck
    std::array<FormatScenario, 6> formats{};
    std::vector<NetworkSpell> network;
    NetworkFaults networkFaults;
    Spread serverLatency{Spread::Kind::Fixed, 0.05}; // game seconds for each answer of the publisher's server
    nlohmann::json remoteSwitches = nlohmann::json::object(); // {"BannerAd":true, ...} for every package
    nlohmann::json settingsRow;                               // the publisher's settings row (null: none)
    nlohmann::json gamesTable;                                // the more-games table (null: none)
    nlohmann::json config = nlohmann::json::object();         // installation settings by name
    Population population;
    nlohmann::json source; // the file as read, kept beside the results

    const FormatScenario& Format(eng::AdFormat f) const { return formats[static_cast<size_t>(f)]; }
};

eng::Result<Scenario> ParseScenario(const nlohmann::json& document);
eng::Result<Scenario> LoadScenario(const std::string& path);

} // namespace app::sim
