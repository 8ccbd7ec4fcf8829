// SPDX-License-Identifier: MIT
#pragma once
// Figures over a batch of sessions: mean, spread and a 95% interval per figure, rates per game hour, and
// the paired comparison of two scenarios played on the same seeds.
#include "app/sim/SimSession.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app::sim {

struct FigureSummary {
    std::string name;
    double mean = 0, sd = 0;
    double low = 0, high = 0; // 95% interval of the mean
};

// Every figure of the rows, then the derived ones: "revenue_per_session_micros",
// "revenue_per_game_hour_micros",
// "<format>_impressions_per_game_hour", "runs_per_session".
std::vector<FigureSummary> Summarise(const std::vector<SessionRow>& rows);
nlohmann::json SummaryJson(const std::vector<SessionRow>& rows);

// The change from A to B of one figure, relative (0.1 = +10%), with the half-width of its 95% interval
// (paired bootstrap over sessions, with a fixed seed so the same batches give the same text).
struct FigureChange {
    std::string name;
    double a = 0, b = 0;
    double change = 0, halfWidth = 0;
};
std::vector<FigureChange> Compare(const std::vector<SessionRow>& a, const std::vector<SessionRow>& b);
nlohmann::json CompareJson(const std::vector<FigureChange>& changes);
// "interstitial impressions per game hour -18.2% ± 1.9%" per line.
std::string CompareText(const std::vector<FigureChange>& changes);

} // namespace app::sim
