// SPDX-License-Identifier: MIT
#include "app/WorldControls.h"

#include "ads/GoogleAdMobController_Single.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include <iomanip>
#include <sstream>

namespace app {

using nlohmann::json;

// These names serve both ways: ParseReachability compares against them, so changing one here
// changes what is accepted as well.
const char* ReachabilityName(eng::NetworkReachability reachability) {
    switch (reachability) {
    case eng::NetworkReachability::NotReachable:
        return "none";
    case eng::NetworkReachability::ReachableViaCarrierDataNetwork:
        return "carrier";
    case eng::NetworkReachability::ReachableViaLocalAreaNetwork:
        return "lan";
    }
    // Reached only by a value outside the enum; it is reported as "lan".
    return "lan";
}

// Tries each value and compares its printed name, so "carrier" matches on the second try. The
// match is exact, case included; anything else gives no value. A new enum value must be added to
// this list as well as to the switch above.
std::optional<eng::NetworkReachability> ParseReachability(std::string_view name) {
    for (auto r :
         {eng::NetworkReachability::NotReachable, eng::NetworkReachability::ReachableViaCarrierDataNetwork,
          eng::NetworkReachability::ReachableViaLocalAreaNetwork})
        if (name == ReachabilityName(r)) return r;
    return std::nullopt;
}

void SetReachability(eng::World& world, eng::NetworkReachability reachability) {
    world.Get<eng::AppService>().reachability = reachability;
}

eng::NetworkReachability Reachability(eng::World& world) {
    return world.Get<eng::AppService>().reachability;
}

// Losing the focus also pauses and regaining it resumes: `false` sends focus false, then pause
// true. Focus goes first in both directions.
void SetFocus(eng::World& world, bool focused) {
    world.SendFocus(focused);
    world.SendPause(!focused);
}

void SetWallClock(eng::World& world, std::time_t secondsSinceEpoch) {
    world.clock().SetWall(secondsSinceEpoch);
}

// The text is read as UTC: "1970-01-02T00:00:00" gives 86400 whatever the machine's time zone.
// `timegm` matters here, since `mktime` would apply the local zone and no longer agree with
// WallClockText.
std::optional<std::time_t> ParseWallClock(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    if (in.fail()) return std::nullopt;
    return timegm(&tm);
}

// The reverse of ParseWallClock, also in UTC. The cast drops the fraction, so 86400.9 gives
// "1970-01-02T00:00:00".
std::string WallClockText(double secondsSinceEpoch) {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // A four-digit year takes 19 characters and the closing zero, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

const char* AdActionName(AdAction action) {
    switch (action) {
    case AdAction::Close:
        return "close";
    case AdAction::Reward:
        return "reward";
    case AdAction::Click:
        return "click";
    case AdAction::Fail:
        return "fail";
    }
    return "close";
}

// Plays the user's part, or a failure, on the full-screen advert. `failMessage` is used by Fail
// alone.
eng::Result<void> ActOnAdvert(eng::World& world, AdAction action, const std::string& failMessage) {
    auto& network = world.Get<eng::SimulatedAdNetwork>();
    // With this ruled out first, a refusal from Close or Reward below can be put down to the
    // countdown or to an advert without a reward.
    if (!network.OnScreen()) return eng::Error{"no full-screen advert is on screen"};
    switch (action) {
    case AdAction::Close:
        if (!network.UserClose())
            return eng::Error{"the advert cannot be closed yet: its countdown is still running"};
        break;
    case AdAction::Reward:
        if (!network.UserEarnReward()) return eng::Error{"the advert on screen gives no reward"};
        break;
    case AdAction::Click:
        (void)network.UserClick(); // with an advert on screen, a click always lands
        break;
    case AdAction::Fail:
        (void)(failMessage.empty() ? network.FailOnScreen() : network.FailOnScreen(failMessage));
        break;
    }
    return {};
}

// Other formats are refused before the network is asked; full-screen adverts are clicked through
// ActOnAdvert.
eng::Result<void> ClickBanner(eng::World& world, eng::AdFormat format) {
    if (format != eng::AdFormat::Banner && format != eng::AdFormat::MediumRectangle)
        return eng::Error{"a click with \"format\" is a click on a banner or mrec on screen"};
    if (!world.Get<eng::SimulatedAdNetwork>().UserClickBanner(format))
        return eng::Error{std::string("no ") + eng::AdFormatName(format) + " is on screen"};
    return {};
}

// The amount and currency are passed on as given; the one error reported is that no live advert of
// this format took the event.
eng::Result<void> RaisePaid(eng::World& world, eng::AdFormat format, int64_t micros,
                            const std::string& currency) {
    if (!world.Get<eng::SimulatedAdNetwork>().RaisePaid(format, {micros, currency}))
        return eng::Error{std::string("no live ") + eng::AdFormatName(format) +
                          " advert to raise a paid event on"};
    return {};
}

namespace {

// An empty slot gives held false, canShow false and expiresIn null. Otherwise expiresIn is the
// time left, so expiry at 3600 with `now` at 3000 gives 600, and it turns negative once the time
// has passed. `now` must come from the same clock as `expiresAt`.
json FullScreenSlot(const std::shared_ptr<eng::FullScreenAd>& ad, double now) {
    json slot = {{"held", static_cast<bool>(ad)}, {"canShow", ad && ad->CanShowAd()}, {"expiresIn", nullptr}};
    if (ad && ad->expiresAt()) slot["expiresIn"] = *ad->expiresAt() - now;
    return slot;
}

// `shown` is the controller's own flag, not asked of the view, so it is reported even when no view
// is held. Position, size and loaded appear only with a view.
json ViewSlot(const std::shared_ptr<eng::BannerView>& view, bool shown) {
    json slot = {{"held", static_cast<bool>(view)}, {"shown", shown}};
    if (view) {
        slot["position"] = eng::AdPositionName(view->position());
        slot["size"] = {view->size().width, view->size().height};
        slot["loaded"] = view->IsLoaded();
    }
    return slot;
}

} // namespace

// Puts two views side by side: "slots" is what the ad controller holds, the rest is what the
// simulated network reports. Comparing them shows where the two disagree.
json AdsState(eng::World& world) {
    auto& network = world.Get<eng::SimulatedAdNetwork>();
    // Unscaled time, so changes to the game's time scale do not distort the expiry figures.
    const double now = world.clock().unscaledTime();
    // Stays null when there is no controller, which differs from a controller whose slots are all
    // empty.
    json slots = nullptr;
    if (auto* c = GoogleAdMobController_Single::instance().Get()) {
        json appOpen = FullScreenSlot(c->appOpenAd, now);
        appOpen["available"] = c->IsAppOpenAdAvailable();
        // This is the controller's stored time as it stands, while expiresIn above is what is
        // left. Both branches are wrapped in json because the conditional needs one common type.
        appOpen["expireTime"] = c->appOpenExpireTime ? json(*c->appOpenExpireTime) : json(nullptr);
        slots = {{"interstitial", FullScreenSlot(c->interstitialAd, now)},
                 {"rewarded", FullScreenSlot(c->rewardedAd, now)},
                 {"rewarded_interstitial", FullScreenSlot(c->rewardedInterstitialAd, now)},
                 {"app_open", appOpen},
                 {"banner", ViewSlot(c->bannerView, c->isBannerShown)},
                 {"mrec", ViewSlot(c->mrecView, c->isMRECShown)}};
    }
    json onScreen = nullptr;
    if (auto v = network.OnScreen())
        onScreen = {{"format", eng::AdFormatName(v->format)},
                    {"countdown", v->countdownRemaining},
                    {"rewardPending", v->rewardPending},
                    {"closeAllowed", v->closeAllowed},
                    {"label", v->label}};
    json banners = json::array();
    for (const auto& b : network.Banners())
        banners.push_back({{"format", eng::AdFormatName(b.format)},
                           {"position", eng::AdPositionName(b.position)},
                           {"size", {b.size.width, b.size.height}},
                           {"loaded", b.loaded},
                           {"visible", b.visible}});
    json loading = json::object();
    // Every format in the list gets a key, so one with nothing loading is still listed with its
    // count.
    for (eng::AdFormat f : eng::kAllAdFormats)
        loading[eng::AdFormatName(f)] = network.LoadsInFlight(f);
    return {{"slots", slots},
            {"onScreen", onScreen},
            {"banners", banners},
            {"loading", loading},
            {"initialized", network.initialized()},
            {"eventsOnMainThread", network.eventsOnMainThread()}};
}

eng::Result<void> AnswerConsentForm(eng::World& world) {
    if (!world.Get<eng::ConsentPlatform>().AnswerForm()) return eng::Error{"no consent form is on screen"};
    return {};
}

// The step stays set until the next call; an empty one clears it, which CloudStepName prints as
// "none".
void SetRemoteFailure(eng::World& world, std::optional<eng::CloudStep> step) {
    world.Get<eng::CloudServices>().script.failStep = step;
}

const char* CloudStepName(std::optional<eng::CloudStep> step) {
    // Must come before the switch, which reads the optional's value.
    if (!step) return "none";
    switch (*step) {
    case eng::CloudStep::Init:
        return "init";
    case eng::CloudStep::SignIn:
        return "signin";
    case eng::CloudStep::Fetch:
        return "fetch";
    }
    return "none";
}

// Null drops the scripted config and an object replaces it whole, with no merging of keys. An
// empty object is still a config and is not the same as null. Anything else, such as a list, is
// refused and the previous config stays.
eng::Result<void> ServeRemoteConfig(eng::World& world, const json& config) {
    auto& cloud = world.Get<eng::CloudServices>();
    if (config.is_null())
        cloud.script.servedConfig.reset();
    else if (config.is_object())
        cloud.script.servedConfig = config;
    else
        return eng::Error{
            "\"config\" must be an object of keys and values (null: fetch from the server again)"};
    return {};
}

} // namespace app
