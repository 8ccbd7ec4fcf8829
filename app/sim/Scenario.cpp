// SPDX-License-Identifier: MIT
#include "app/sim/Scenario.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace app::sim {
namespace {

using nlohmann::json;

// Reads the members of one JSON object, each checked where it is read; a member nobody read is refused,
// so a misspelt field is an error rather than a silent default.
class ObjectReader {
public:
    // Keeps a reference to the object, not a copy, so the JSON value must outlive the reader.
    ObjectReader(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    // Notes the key even when it is absent: asking for a field is what makes it known to Done. A
    // missing member gives null, which callers take as "keep the default".
    const json* Member(const std::string& key) {
        read_.push_back(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // An absent field succeeds and leaves `out` as it was, so defaults are set before the call.
    // Both bounds are inclusive, and an explicit JSON null is refused because it is not a number.
    eng::Result<void> Number(const std::string& key, double& out, double lo, double hi) {
        const json* v = Member(key);
        if (!v) return {};
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo ||
            v->get<double>() > hi) {
            std::ostringstream msg;
            msg << Path(key) << ": must be a number from " << lo << " to " << hi;
            return eng::Error{msg.str()};
        }
        out = v->get<double>();
        return {};
    }
    eng::Result<void> Probability(const std::string& key, double& out) { return Number(key, out, 0, 1); }
    // Call it last, after every field has been asked for; a field read later would be reported as
    // unknown.
    eng::Result<void> Done() const {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool known = false;
            for (const std::string& k : read_)
                known = known || k == it.key();
            if (!known) return eng::Error{Path(it.key()) + ": unknown field"};
        }
        return {};
    }

private:
    const json& object_;
    std::string path_;
    std::vector<std::string> read_;
};

eng::Result<void> NeedObject(const json& v, const std::string& path) {
    if (!v.is_object()) return eng::Error{path + ": must be an object"};
    return {};
}

// The JSON's shape picks the kind: a bare number is Fixed, an object with "median" is LogNormal,
// and another object must be a Uniform range. `lo` and `hi` limit the given parameters, so a
// chance cannot be written as 1.5.
eng::Result<Spread> ReadSpread(const json& v, const std::string& path, double lo, double hi) {
    Spread s;
    if (v.is_number()) {
        double x = v.get<double>();
        if (!std::isfinite(x) || x < lo || x > hi) {
            std::ostringstream msg;
            msg << path << ": must be a number from " << lo << " to " << hi;
            return eng::Error{msg.str()};
        }
        s.value = s.min = s.max = x;
        return s;
    }
    if (!v.is_object())
        return eng::Error{path +
                          ": must be a number or an object {\"min\",\"max\"} or {\"median\",\"sigma\"}"};
    ObjectReader r(v, path);
    // contains() does not mark the key as read; the Number calls below do. A "min" beside "median"
    // is therefore refused by Done as an unknown field.
    if (v.contains("median")) {
        s.kind = Spread::Kind::LogNormal;
        // Without a "max" the draw is still cut at the field's upper limit, since the log-normal's
        // tail has no end of its own.
        s.max = hi;
        // The median has to be above 0 even where `lo` is 0: Draw multiplies by it, so a 0 would
        // make every draw 0.
        JJ_TRY(r.Number("median", s.value, std::max(lo, 1e-9), hi));
        JJ_TRY(r.Number("sigma", s.sigma, 0, 5));
        // The median just read is the lower bound, so this must follow it: a median of 2 with a
        // max of 1 is refused.
        JJ_TRY(r.Number("max", s.max, s.value, hi));
    } else {
        s.kind = Spread::Kind::Uniform;
        // Checked here because Number accepts a missing field, and a forgotten bound would quietly
        // stay 0. Equal bounds are allowed and give a constant.
        if (!v.contains("min") || !v.contains("max")) return eng::Error{path + ": needs both min and max"};
        JJ_TRY(r.Number("min", s.min, lo, hi));
        JJ_TRY(r.Number("max", s.max, lo, hi));
        if (s.max < s.min) return eng::Error{r.Path("max") + ": must not be below min"};
    }
    JJ_TRY(r.Done());
    return s;
}

// A member that is present replaces the whole Spread; nothing of the default's kind or bounds is
// merged into it.
eng::Result<void> ReadSpreadMember(ObjectReader& r, const std::string& key, Spread& out, double lo,
                                   double hi) {
    if (const json* v = r.Member(key)) {
        JJ_TRY_SET(out, ReadSpread(*v, r.Path(key), lo, hi));
    }
    return {};
}

constexpr double kDay = 86400;

eng::Result<void> ReadFormat(const json& v, const std::string& path, FormatScenario& f) {
    JJ_TRY(NeedObject(v, path));
    ObjectReader r(v, path);
    JJ_TRY(ReadSpreadMember(r, "fill", f.fill, 0, 1));
    JJ_TRY(ReadSpreadMember(r, "latency", f.latency, 0, 600));
    JJ_TRY(ReadSpreadMember(r, "loadError", f.loadError, 0, 1));
    JJ_TRY(ReadSpreadMember(r, "showError", f.showError, 0, 1));
    JJ_TRY(r.Number("countdown", f.countdown, 0, 600));
    // Presence is tested apart from the value because an absent expireAfter (no expiry set)
    // differs from one of 0. Number records the key a second time, which does no harm.
    if (r.Member("expireAfter")) {
        double e = 0;
        JJ_TRY(r.Number("expireAfter", e, 0, kDay));
        f.expireAfter = e;
    }
    // Goes through a double because Number reads doubles; whole numbers up to the 1e12 limit are
    // exact in one. The cast drops a fraction, so 1500.9 becomes 1500.
    double micros = 0;
    JJ_TRY(r.Number("valueMicros", micros, 0, 1e12));
    f.valueMicros = static_cast<int64_t>(micros);
    JJ_TRY(r.Probability("clickRate", f.clickRate));
    return r.Done();
}

eng::Result<void> ReadPopulation(const json& v, Population& p) {
    JJ_TRY(NeedObject(v, "population"));
    ObjectReader r(v, "population");
    JJ_TRY(ReadSpreadMember(r, "aimError", p.aimError, 0, 5));
    JJ_TRY(ReadSpreadMember(r, "sessionMinutes", p.sessionMinutes, 0.1, 24 * 60));
    JJ_TRY(ReadSpreadMember(r, "runsPerVisit", p.runsPerVisit, 1, 10000));
    JJ_TRY(r.Probability("adTolerance", p.adTolerance));
    if (const json* sc = r.Member("secondChance")) {
        JJ_TRY(NeedObject(*sc, "population.secondChance"));
        ObjectReader s(*sc, "population.secondChance");
        JJ_TRY(s.Number("video", p.secondChanceVideo, 0, 1e6));
        JJ_TRY(s.Number("coins", p.secondChanceCoins, 0, 1e6));
        JJ_TRY(s.Number("decline", p.secondChanceDecline, 0, 1e6));
        JJ_TRY(s.Done());
        // The weights are relative and need not add up to 1. None can be negative, so a sum of 0
        // means all three are 0. Weights left out keep their defaults: giving only "decline": 0
        // leaves 0.3 and 0.2 and passes.
        if (p.secondChanceVideo + p.secondChanceCoins + p.secondChanceDecline <= 0)
            return eng::Error{"population.secondChance: the weights must not all be 0"};
    }
    JJ_TRY(r.Probability("watchRewardedCoins", p.watchRewardedCoins));
    JJ_TRY(r.Probability("share", p.share));
    JJ_TRY(r.Probability("subscribe", p.subscribe));
    JJ_TRY(r.Probability("tapPromotion", p.tapPromotion));
    JJ_TRY(r.Probability("openCoinsPanel", p.openCoinsPanel));
    return r.Done();
}

} // namespace

// Fixed takes no number from `rng`, Uniform one and LogNormal two, so changing a field's kind
// shifts every later draw from the same generator.
double Spread::Draw(SimRandom& rng) const {
    switch (kind) {
    case Kind::Fixed:
        return value;
    case Kind::Uniform:
        return rng.Uniform(min, max);
    case Kind::LogNormal:
        // A normal draw of 0 gives the median itself. With median 2 and sigma 0.5, a draw of 1
        // gives 2 * e^0.5, about 3.3, and a max of 3 would cut that to 3.
        return std::min(max, value * std::exp(sigma * rng.Normal()));
    }
    return value;
}

// Starts from Scenario's defaults and overwrites only what the document names, so an empty object
// is a valid scenario.
eng::Result<Scenario> ParseScenario(const json& document) {
    if (!document.is_object()) return eng::Error{"the scenario must be a JSON object"};
    Scenario s;
    s.source = document;
    ObjectReader r(document, "");
    if (const json* v = r.Member("name")) {
        if (!v->is_string()) return eng::Error{"name: must be a text"};
        s.name = v->get<std::string>();
    }
    JJ_TRY(r.Number("maxSessionMinutes", s.maxSessionMinutes, 0.1, 24 * 60));
    JJ_TRY(r.Number("watchdogSeconds", s.watchdogSeconds, 0.1, kDay));
    if (const json* v = r.Member("formats")) {
        JJ_TRY(NeedObject(*v, "formats"));
        for (auto it = v->begin(); it != v->end(); ++it) {
            // The key chooses the slot in `formats`, which is indexed by the enum's value; formats
            // not listed keep their defaults.
            std::optional<eng::AdFormat> f = eng::ParseAdFormat(it.key());
            if (!f)
                return eng::Error{"formats." + it.key() +
                                  ": not an advert format (banner, mrec, interstitial, rewarded, "
                                  "rewarded_interstitial, app_open)"};
            JJ_TRY(ReadFormat(*it, "formats." + it.key(), s.formats[static_cast<size_t>(*f)]));
        }
    }
    if (const json* v = r.Member("network")) {
        if (!v->is_array())
            return eng::Error{"network: must be a list of {\"from\",\"to\",\"reachability\"}"};
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string path = "network[" + std::to_string(i) + "]";
            JJ_TRY(NeedObject((*v)[i], path));
            ObjectReader n((*v)[i], path);
            NetworkSpell spell;
            JJ_TRY(n.Number("from", spell.from, 0, kDay));
            // "from" must be read first, as it is the lower bound here: from 30 to 20 is refused,
            // with a path such as network[1].to.
            JJ_TRY(n.Number("to", spell.to, spell.from, kDay));
            if (const json* reach = n.Member("reachability")) {
                if (!reach->is_string() || (*reach != "none" && *reach != "carrier" && *reach != "lan"))
                    return eng::Error{n.Path("reachability") + ": must be none, carrier or lan"};
                spell.reachability = reach->get<std::string>();
            }
            JJ_TRY(n.Done());
            s.network.push_back(spell);
        }
    }
    if (const json* v = r.Member("networkFaults")) {
        JJ_TRY(NeedObject(*v, "networkFaults"));
        ObjectReader n(*v, "networkFaults");
        JJ_TRY(n.Number("perMinute", s.networkFaults.perMinute, 0, 60));
        JJ_TRY(ReadSpreadMember(n, "seconds", s.networkFaults.seconds, 0, kDay));
        if (const json* reach = n.Member("reachability")) {
            if (!reach->is_string() || (*reach != "none" && *reach != "carrier" && *reach != "lan"))
                return eng::Error{n.Path("reachability") + ": must be none, carrier or lan"};
            s.networkFaults.reachability = reach->get<std::string>();
        }
        JJ_TRY(n.Done());
    }
    JJ_TRY(ReadSpreadMember(r, "serverLatency", s.serverLatency, 0, 600));
    if (const json* v = r.Member("remoteSwitches")) {
        JJ_TRY(NeedObject(*v, "remoteSwitches"));
        // Only the values are checked; any switch name is accepted, since the names are data
        // rather than fields of the scenario.
        for (auto it = v->begin(); it != v->end(); ++it)
            if (!it->is_boolean())
                return eng::Error{"remoteSwitches." + it.key() + ": must be true or false"};
        s.remoteSwitches = *v;
    }
    if (const json* v = r.Member("settingsRow")) {
        // An explicit null is allowed and means the same as leaving the field out:
        // SimServer::Start then sends no row.
        if (!v->is_null()) JJ_TRY(NeedObject(*v, "settingsRow"));
        s.settingsRow = *v;
    }
    if (const json* v = r.Member("gamesTable")) {
        if (!v->is_null() && !v->is_array()) return eng::Error{"gamesTable: must be a list of games"};
        s.gamesTable = *v;
    }
    if (const json* v = r.Member("config")) {
        JJ_TRY(NeedObject(*v, "config"));
        s.config = *v;
    }
    if (const json* v = r.Member("population")) JJ_TRY(ReadPopulation(*v, s.population));
    // Comes after every Member call above, so a new top-level field must be read before this line
    // or scenarios using it are refused.
    JJ_TRY(r.Done());
    return s;
}

eng::Result<Scenario> LoadScenario(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return eng::Error{"cannot read the scenario " + path};
    // The `false` turns parse exceptions off; bad syntax comes back as a discarded value, tested
    // next.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) return eng::Error{"the scenario " + path + " is not valid JSON"};
    eng::Result<Scenario> s = ParseScenario(document);
    // ParseScenario knows only field paths, so the file's name is put in front here.
    if (!s) return eng::Error{path + ": " + s.error().message};
    return s;
}

} // namespace app::sim
