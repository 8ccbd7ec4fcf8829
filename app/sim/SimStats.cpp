// SPDX-License-Identifier: MIT
#include "app/sim/SimStats.h"

#include "app/sim/SimRandom.h"
#include "platform/sdk/AdTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace app::sim {
namespace {

// The rows' figures by name, one column each, so resampling reads numbers and not names.
struct Columns {
    // Position i in a column is session i. That holds because every row carries every name once.
    std::map<std::string, std::vector<double>> byName;
    explicit Columns(const std::vector<SessionRow>& rows) {
        for (const SessionRow& r : rows)
            for (const auto& [name, v] : r.figures)
                byName[name].push_back(v);
    }
    // The sample lists session positions and may repeat them; a session drawn twice is added
    // twice. A name that no row has sums to 0.
    double Sum(const std::string& name, const std::vector<size_t>& sample) const {
        auto it = byName.find(name);
        if (it == byName.end()) return 0;
        double s = 0;
        for (size_t i : sample)
            s += it->second[i];
        return s;
    }
};

// A figure of a batch (or of a resample of it): a mean over sessions, or a rate per game hour.
struct Derived {
    std::string name;
    // Takes the sample as an argument, so the same formula serves the whole batch and each
    // resample.
    std::function<double(const Columns&, const std::vector<size_t>&)> of;
};

std::vector<Derived> DerivedFigures() {
    std::vector<Derived> out;
    auto perSession = [](std::string figure, double scale = 1) {
        return [figure, scale](const Columns& c, const std::vector<size_t>& sample) {
            return sample.empty() ? 0 : c.Sum(figure, sample) * scale / static_cast<double>(sample.size());
        };
    };
    // Total over total, not the mean of each session's rate, so long sessions weigh more. Sessions
    // of 600 s with 100 and 3000 s with 200 give 300 per hour, where averaging their rates of 600
    // and 240 would give 420.
    auto perHour = [](std::string figure) {
        return [figure](const Columns& c, const std::vector<size_t>& sample) {
            const double seconds = c.Sum("game_seconds", sample);
            return seconds <= 0 ? 0 : c.Sum(figure, sample) / seconds * 3600.0;
        };
    };
    out.push_back({"revenue_per_session_micros", perSession("revenue_micros")});
    out.push_back({"revenue_per_game_hour_micros", perHour("revenue_micros")});
    out.push_back({"runs_per_session", perSession("runs")});
    out.push_back({"game_minutes_per_session", perSession("game_seconds", 1.0 / 60)});
    for (eng::AdFormat f : eng::kAllAdFormats) {
        const std::string n = eng::AdFormatName(f);
        out.push_back({n + "_impressions_per_game_hour", perHour(n + "_impressions")});
    }
    out.push_back({"interstitials_paced_away_per_game_hour", perHour("interstitials_paced_away")});
    out.push_back({"coins_spent_per_session", perSession("spent_revivals")});
    return out;
}

std::vector<size_t> Everyone(size_t n) {
    std::vector<size_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = i;
    return out;
}

// 95% interval of a derived figure by resampling sessions (1,000 draws, fixed seed).
std::pair<double, double> Bootstrap(const Columns& columns, size_t n, const Derived& d) {
    // One session has no spread to resample, so the interval is given as 0 to 0.
    if (n < 2) return {0, 0};
    // Starts afresh on each call, so the same rows give the same interval and every figure is
    // judged on the same resamples.
    SimRandom rng(0xB0075);
    std::vector<double> draws;
    std::vector<size_t> sample(n);
    for (int k = 0; k < 1000; ++k) {
        for (auto& s : sample)
            s = static_cast<size_t>(rng.Next() % n);
        draws.push_back(d.of(columns, sample));
    }
    std::sort(draws.begin(), draws.end());
    // Of 1,000 sorted draws this leaves out the 25 lowest and the 25 highest, keeping the middle
    // 950.
    return {draws[25], draws[974]};
}

} // namespace

std::vector<FigureSummary> Summarise(const std::vector<SessionRow>& rows) {
    std::vector<FigureSummary> out;
    if (rows.empty()) return out;
    const double n = static_cast<double>(rows.size());
    // Goes by position and takes the names from the first row, so all rows must hold their figures
    // in the same order.
    for (size_t i = 0; i < rows.front().figures.size(); ++i) {
        FigureSummary s;
        s.name = rows.front().figures[i].first;
        double sum = 0, sq = 0;
        for (const SessionRow& r : rows)
            sum += r.figures[i].second;
        s.mean = sum / n;
        for (const SessionRow& r : rows)
            sq += (r.figures[i].second - s.mean) * (r.figures[i].second - s.mean);
        // Divides by n - 1, as the mean comes from the same rows. Values 2, 4 and 6 give a mean of
        // 4, an sd of 2 and a half width of 1.96 * 2 / 1.732, about 2.26.
        s.sd = rows.size() > 1 ? std::sqrt(sq / (n - 1)) : 0;
        const double half = 1.96 * s.sd / std::sqrt(n);
        s.low = s.mean - half;
        s.high = s.mean + half;
        out.push_back(s);
    }
    const Columns columns(rows);
    const std::vector<size_t> all = Everyone(rows.size());
    for (const Derived& d : DerivedFigures()) {
        FigureSummary s;
        s.name = d.name;
        s.mean = d.of(columns, all);
        auto [lo, hi] = Bootstrap(columns, rows.size(), d);
        s.low = lo;
        s.high = hi;
        // Turns the half-width formula above round: an interval of 90 to 110 over 100 sessions
        // gives 20 / 3.92 * 10, about 51.
        s.sd = (hi - lo) / (2 * 1.96) * std::sqrt(n); // the spread over sessions that interval implies
        out.push_back(s);
    }
    return out;
}

nlohmann::json SummaryJson(const std::vector<SessionRow>& rows) {
    nlohmann::json figures = nlohmann::json::object();
    for (const FigureSummary& s : Summarise(rows))
        figures[s.name] = {{"mean", s.mean}, {"sd", s.sd}, {"low", s.low}, {"high", s.high}};
    int violations = 0;
    for (const SessionRow& r : rows)
        violations += r.violation.empty() ? 0 : 1;
    return {{"sessions", rows.size()}, {"violations", violations}, {"figures", figures}};
}

std::vector<FigureChange> Compare(const std::vector<SessionRow>& a, const std::vector<SessionRow>& b) {
    std::vector<FigureChange> out;
    // Row i of one side is paired with row i of the other, so both must be in the same session
    // order. Rows past the shorter side are left out.
    const size_t n = std::min(a.size(), b.size());
    if (n == 0) return out;
    std::vector<Derived> figures = DerivedFigures();
    const Columns ca(a), cb(b);
    const std::vector<size_t> all = Everyone(n);
    for (const Derived& d : figures) {
        FigureChange c;
        c.name = d.name;
        c.a = d.of(ca, all);
        c.b = d.of(cb, all);
        // Relative to a: 200 against 230 is 0.15. With a at 0 there is no ratio and the change is
        // reported as 0.
        c.change = c.a != 0 ? c.b / c.a - 1 : 0;
        // Paired: the same sessions drawn on both sides, so what the seeds share cancels out.
        SimRandom rng(0xC0A5E);
        std::vector<double> draws;
        std::vector<size_t> sample(n);
        for (int k = 0; k < 1000; ++k) {
            for (auto& i : sample)
                i = static_cast<size_t>(rng.Next() % n);
            const double va = d.of(ca, sample), vb = d.of(cb, sample);
            draws.push_back(va != 0 ? vb / va - 1 : 0);
        }
        std::sort(draws.begin(), draws.end());
        // Half the width of the middle 95% of the changes: from 0.05 to 0.25 gives 0.10. The
        // interval need not lie evenly around c.change.
        c.halfWidth = (draws[974] - draws[25]) / 2;
        out.push_back(c);
    }
    return out;
}

nlohmann::json CompareJson(const std::vector<FigureChange>& changes) {
    nlohmann::json out = nlohmann::json::object();
    for (const FigureChange& c : changes)
        out[c.name] = {{"a", c.a}, {"b", c.b}, {"change", c.change}, {"halfWidth", c.halfWidth}};
    return out;
}

std::string CompareText(const std::vector<FigureChange>& changes) {
    std::string out;
    for (const FigureChange& c : changes) {
        std::string name = c.name;
        std::replace(name.begin(), name.end(), '_', ' ');
        char line[256];
        // Shares become percentages here: 200 against 230 with a half width of 0.1 reads "200 ->
        // 230, +15.0% ± 10.0%". The sign is always written.
        std::snprintf(line, sizeof line, "%s: %.4g -> %.4g, %+.1f%% ± %.1f%%\n", name.c_str(), c.a, c.b,
                      c.change * 100, c.halfWidth * 100);
        out += line;
    }
    return out;
}

} // namespace app::sim
