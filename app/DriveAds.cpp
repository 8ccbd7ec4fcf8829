// SPDX-License-Identifier: MIT
// Drive commands that script the ad network, the consent platform and the cloud's remote configuration, and
// act as the person in front of an advert. All are accepted before start, so a run can begin with them.
#include "ads/GoogleAdMobController_Single.h"
#include "app/Drive.h"
#include "app/DriveArgs.h"
#include "app/WorldControls.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include <cstdint>

namespace app {

using nlohmann::json;

namespace {
// Carries out three commands that prepare simulated services and act on what they show. Each has
// one function that first refuses keys it does not know, then applies the fields present one at a
// time, so a setting left out keeps its earlier value. The settings live in services held by the
// world and thus last from command to command. Format and ScriptFormat serve the advert command,
// where "user", "paid" and "format" are tried in that order and the first present decides; the
// other two answer their service's state on success.
eng::Result<eng::AdFormat> Format(const json& v) {
    auto f = v.is_string() ? eng::ParseAdFormat(v.get<std::string>()) : std::nullopt;
    if (!f)
        return eng::Error{"\"format\" must be \"interstitial\", \"rewarded\", \"rewarded_interstitial\", "
                          "\"app_open\", \"banner\" or \"mrec\""};
    return *f;
}

// Checks and writes field by field, so when one is refused the ones before it are already in the
// script.
eng::Result<void> ScriptFormat(eng::AdLoadScript& s, const json& cmd) {
    if (cmd.contains("fill")) {
        JJ_TRY_SET(s.fill, Flag(cmd["fill"], "fill"));
    }
    if (cmd.contains("latency")) {
        JJ_TRY_SET(s.latency, Seconds(cmd["latency"], "latency"));
    }
    if (cmd.contains("error")) {
        JJ_TRY_SET(s.error, Text(cmd["error"], "error"));
    }
    if (cmd.contains("show_error")) {
        JJ_TRY_SET(s.showError, Text(cmd["show_error"], "show_error"));
    }
    if (cmd.contains("countdown")) {
        JJ_TRY_SET(s.countdown, Seconds(cmd["countdown"], "countdown"));
    }
    if (cmd.contains("expire")) {
        // Three cases: left out keeps the current expiry, null removes it, and a number sets it in
        // seconds.
        if (cmd["expire"].is_null()) {
            s.expireAfter.reset();
        } else {
            JJ_TRY_SET(s.expireAfter, Seconds(cmd["expire"], "expire"));
        }
    }
    return {};
}

eng::Result<json> AdsCommand(eng::World& w, const json& cmd) {
    // Comes before any change, so a misspelt key such as "latancy" is refused with nothing
    // altered.
    JJ_TRY(OnlyKeys(cmd, {"format", "fill", "latency", "error", "show_error", "countdown", "expire", "user",
                          "paid", "state"}));
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    bool acted = false;
    if (cmd.contains("user")) {
        JJ_TRY_SET(const std::string action, Text(cmd["user"], "user"));
        // A click with a format is handed to ClickBanner and answers at once, so "state" is not
        // read; a click without one goes on to the full-screen advert below.
        if (action == "click" && cmd.contains("format")) {
            JJ_TRY_SET(const eng::AdFormat format, Format(cmd["format"]));
            JJ_TRY(ClickBanner(w, format));
            return Ok();
        }
        // This first value never takes effect by itself, because an unknown word returns an error
        // below. Which error depends on the screen: with no advert showing, the missing advert is
        // reported instead of the list of words.
        AdAction act = AdAction::Close;
        if (action == "close")
            act = AdAction::Close;
        else if (action == "reward")
            act = AdAction::Reward;
        else if (action == "click")
            act = AdAction::Click;
        else if (action == "fail")
            act = AdAction::Fail;
        else if (!network.OnScreen())
            return eng::Error{"no full-screen advert is on screen"};
        else
            return eng::Error{"\"user\" must be \"close\", \"reward\", \"click\" or \"fail\""};
        // Next to "user", "error" is the message handed to the advert action and not a load
        // script's error; it is passed on whichever action was named.
        std::string failMessage;
        if (cmd.contains("error")) {
            JJ_TRY_SET(failMessage, Text(cmd["error"], "error"));
        }
        JJ_TRY(ActOnAdvert(w, act, failMessage));
        acted = true;
    } else if (cmd.contains("paid")) {
        const json& p = cmd["paid"];
        if (!p.is_object())
            return eng::Error{"\"paid\" must be {\"format\":F,\"currency\":\"USD\",\"micros\":N}"};
        // The format is read from inside the "paid" object; a "format" beside it is ignored in
        // this branch.
        JJ_TRY_SET(const eng::AdFormat f, Format(Field(p, "format")));
        std::string currency = "USD";
        if (p.contains("currency")) {
            JJ_TRY_SET(currency, Text(p["currency"], "currency"));
        }
        // Only whole JSON numbers pass, so 1.0 is refused. A micro is a millionth of the
        // currency's unit: 12500 micros in USD are 0.0125 dollars.
        if (!p.contains("micros") || !p["micros"].is_number_integer())
            return eng::Error{"\"micros\" must be a whole number (64-bit)"};
        JJ_TRY(RaisePaid(w, f, p["micros"].get<int64_t>(), currency));
        acted = true;
    } else if (cmd.contains("format")) {
        const json& f = cmd["format"];
        // "all" is no format name, so it is compared before Format would refuse it.
        if (f == "all") {
            for (eng::AdFormat each : eng::kAllAdFormats)
                JJ_TRY(ScriptFormat(network.Script(each), cmd));
        } else {
            JJ_TRY_SET(const eng::AdFormat format, Format(f));
            JJ_TRY(ScriptFormat(network.Script(format), cmd));
        }
        acted = true;
    }
    bool state = false;
    if (cmd.contains("state")) {
        JJ_TRY_SET(state, Flag(cmd["state"], "state"));
    }
    // A command that did nothing answers the state, so a bare "ads" works as a query, even with
    // "state" false. After an action the state comes only when asked for.
    if (state || !acted) return Ok({{"state", AdsState(w)}});
    return Ok();
}

eng::Result<json> ConsentCommand(eng::World& w, const json& cmd) {
    JJ_TRY(OnlyKeys(cmd, {"required", "update_error", "form_error", "answer_after", "answer"}));
    auto& consent = w.Get<eng::ConsentPlatform>();
    if (cmd.contains("required")) {
        JJ_TRY_SET(consent.script.required, Flag(cmd["required"], "required"));
    }
    if (cmd.contains("update_error")) {
        JJ_TRY_SET(consent.script.updateError, Text(cmd["update_error"], "update_error"));
    }
    if (cmd.contains("form_error")) {
        JJ_TRY_SET(consent.script.formError, Text(cmd["form_error"], "form_error"));
    }
    if (cmd.contains("answer_after")) {
        if (cmd["answer_after"].is_null()) {
            consent.script.answerAfter.reset();
        } else {
            JJ_TRY_SET(consent.script.answerAfter, Seconds(cmd["answer_after"], "answer_after"));
        }
    }
    if (cmd.contains("answer")) {
        JJ_TRY_SET(const bool answer, Flag(cmd["answer"], "answer"));
        // Only true answers the form; false is accepted and changes nothing.
        if (answer) JJ_TRY(AnswerConsentForm(w));
    }
    json form = nullptr;
    // Looked up after a possible answer above, so it shows the form still on screen then; the
    // answer is null when there is none.
    if (auto f = consent.FormOnScreen())
        form = {{"title", f->title}, {"text", f->text}, {"shownFor", f->shownFor}};
    return Ok({{"formOnScreen", form},
               {"updateRequests", consent.updateRequests},
               {"formsShown", consent.formsShown}});
}

eng::Result<json> RemoteCommand(eng::World& w, const json& cmd) {
    JJ_TRY(OnlyKeys(cmd, {"config", "fail"}));
    auto& cloud = w.Get<eng::CloudServices>();
    if (cmd.contains("config")) JJ_TRY(ServeRemoteConfig(w, cmd["config"]));
    if (cmd.contains("fail")) {
        // The word "none" passes an empty optional on, which names no failing step.
        JJ_TRY_SET(const std::string step, Text(cmd["fail"], "fail"));
        if (step == "init")
            SetRemoteFailure(w, eng::CloudStep::Init);
        else if (step == "signin")
            SetRemoteFailure(w, eng::CloudStep::SignIn);
        else if (step == "fetch")
            SetRemoteFailure(w, eng::CloudStep::Fetch);
        else if (step == "none")
            SetRemoteFailure(w, std::nullopt);
        else
            return eng::Error{"\"fail\" must be \"init\", \"signin\", \"fetch\" or \"none\""};
    }
    // Any state other than the two named reads as uninitialized.
    const char* state = cloud.State() == eng::ServicesInitializationState::Initialized    ? "initialized"
                        : cloud.State() == eng::ServicesInitializationState::Initializing ? "initializing"
                                                                                          : "uninitialized";
    return Ok({{"services", state},
               {"signedIn", cloud.IsSignedIn()},
               {"fetches", cloud.fetchRequests},
               {"appConfig", cloud.appConfig().settings()},
               {"address", cloud.address()}});
}
} // namespace

void AddAdsCommands(Drive& drive, App& app) {
    // The handlers keep this reference, so the app must outlive the Drive that holds the rows.
    eng::World& w = app.world();
    drive.Add({"ads",
               "format F with fill, latency, error, show_error, countdown, expire | user: close, reward, "
               "click or fail | paid {...} | state",
               R"({"ok":true,"onScreen":null})", [&w](const json& cmd) { return AdsCommand(w, cmd); },
               Drive::When::Anytime});
    drive.Add({"consent", "required, update_error, form_error, answer_after, answer", R"({"ok":true})",
               [&w](const json& cmd) { return ConsentCommand(w, cmd); }, Drive::When::Anytime});
    drive.Add({"remote", "config {KEY: true/false} | fail: the step that fails", R"({"ok":true})",
               [&w](const json& cmd) { return RemoteCommand(w, cmd); }, Drive::When::Anytime});
}

} // namespace app
