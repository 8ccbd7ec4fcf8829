// SPDX-License-Identifier: MIT
// Drive commands that script the ad network, the consent platform and the cloud's remote configuration, and
// act as the person in front of an advert. All are accepted before start, so a run can begin with them.
#include "ads/GoogleAdMobController_Single.h"
#include "app/Drive.h"
#include "app/WorldControls.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include <cstdint>
#include <set>

namespace app {

using nlohmann::json;

namespace {
[[noreturn]] void Fail(std::string message) {
    throw DriveError{std::move(message)};
}

void Check(ControlResult result) {
    if (!result.ok()) Fail(std::move(result.error));
}

void OnlyKeys(const json& cmd, std::initializer_list<const char*> keys) {
    std::set<std::string> allowed{"cmd"};
    for (const char* k : keys)
        allowed.insert(k);
    for (auto it = cmd.begin(); it != cmd.end(); ++it)
        if (!allowed.count(it.key()))
            Fail("unknown key \"" + it.key() + "\" for " + cmd["cmd"].get<std::string>());
}

double Seconds(const json& v, const char* key) {
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 86400)
        Fail(std::string("\"") + key + "\" must be a number of seconds from 0 to 86400");
    return v.get<double>();
}

std::string Text(const json& v, const char* key) {
    if (!v.is_string()) Fail(std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
}

bool Flag(const json& v, const char* key) {
    if (!v.is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

eng::AdFormat Format(const json& v) {
    auto f = v.is_string() ? eng::ParseAdFormat(v.get<std::string>()) : std::nullopt;
    if (!f)
        Fail("\"format\" must be \"interstitial\", \"rewarded\", \"rewarded_interstitial\", \"app_open\", "
             "\"banner\" or \"mrec\"");
    return *f;
}

void ScriptFormat(eng::AdLoadScript& s, const json& cmd) {
    if (cmd.contains("fill")) s.fill = Flag(cmd["fill"], "fill");
    if (cmd.contains("latency")) s.latency = Seconds(cmd["latency"], "latency");
    if (cmd.contains("error")) s.error = Text(cmd["error"], "error");
    if (cmd.contains("show_error")) s.showError = Text(cmd["show_error"], "show_error");
    if (cmd.contains("countdown")) s.countdown = Seconds(cmd["countdown"], "countdown");
    if (cmd.contains("expire")) {
        if (cmd["expire"].is_null())
            s.expireAfter.reset();
        else
            s.expireAfter = Seconds(cmd["expire"], "expire");
    }
}

json AdsCommand(eng::World& w, const json& cmd) {
    OnlyKeys(cmd, {"format", "fill", "latency", "error", "show_error", "countdown", "expire", "user", "paid",
                   "state"});
    auto& network = w.Get<eng::SimulatedAdNetwork>();
    bool acted = false;
    if (cmd.contains("user")) {
        const std::string action = Text(cmd["user"], "user");
        if (action == "click" && cmd.contains("format")) {
            Check(ClickBanner(w, Format(cmd["format"])));
            return Ok();
        }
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
            Fail("no full-screen advert is on screen");
        else
            Fail("\"user\" must be \"close\", \"reward\", \"click\" or \"fail\"");
        Check(ActOnAdvert(w, act, cmd.contains("error") ? Text(cmd["error"], "error") : std::string()));
        acted = true;
    } else if (cmd.contains("paid")) {
        const json& p = cmd["paid"];
        if (!p.is_object()) Fail("\"paid\" must be {\"format\":F,\"currency\":\"USD\",\"micros\":N}");
        eng::AdFormat f = Format(p.contains("format") ? p["format"] : json());
        std::string currency = p.contains("currency") ? Text(p["currency"], "currency") : "USD";
        if (!p.contains("micros") || !p["micros"].is_number_integer())
            Fail("\"micros\" must be a whole number (64-bit)");
        Check(RaisePaid(w, f, p["micros"].get<int64_t>(), currency));
        acted = true;
    } else if (cmd.contains("format")) {
        const json& f = cmd["format"];
        if (f == "all") {
            for (eng::AdFormat each : eng::kAllAdFormats)
                ScriptFormat(network.Script(each), cmd);
        } else {
            ScriptFormat(network.Script(Format(f)), cmd);
        }
        acted = true;
    }
    if (cmd.value("state", false) || !acted) return Ok({{"state", AdsState(w)}});
    return Ok();
}

json ConsentCommand(eng::World& w, const json& cmd) {
    OnlyKeys(cmd, {"required", "update_error", "form_error", "answer_after", "answer"});
    auto& consent = w.Get<eng::ConsentPlatform>();
    if (cmd.contains("required")) consent.script.required = Flag(cmd["required"], "required");
    if (cmd.contains("update_error")) consent.script.updateError = Text(cmd["update_error"], "update_error");
    if (cmd.contains("form_error")) consent.script.formError = Text(cmd["form_error"], "form_error");
    if (cmd.contains("answer_after")) {
        if (cmd["answer_after"].is_null())
            consent.script.answerAfter.reset();
        else
            consent.script.answerAfter = Seconds(cmd["answer_after"], "answer_after");
    }
    if (cmd.contains("answer") && Flag(cmd["answer"], "answer")) Check(AnswerConsentForm(w));
    json form = nullptr;
    if (auto f = consent.FormOnScreen())
        form = {{"title", f->title}, {"text", f->text}, {"shownFor", f->shownFor}};
    return Ok({{"formOnScreen", form},
               {"updateRequests", consent.updateRequests},
               {"formsShown", consent.formsShown}});
}

json RemoteCommand(eng::World& w, const json& cmd) {
    OnlyKeys(cmd, {"config", "fail"});
    auto& cloud = w.Get<eng::CloudServices>();
    if (cmd.contains("config")) Check(ServeRemoteConfig(w, cmd["config"]));
    if (cmd.contains("fail")) {
        const std::string step = Text(cmd["fail"], "fail");
        if (step == "init")
            SetRemoteFailure(w, eng::CloudStep::Init);
        else if (step == "signin")
            SetRemoteFailure(w, eng::CloudStep::SignIn);
        else if (step == "fetch")
            SetRemoteFailure(w, eng::CloudStep::Fetch);
        else if (step == "none")
            SetRemoteFailure(w, std::nullopt);
        else
            Fail("\"fail\" must be \"init\", \"signin\", \"fetch\" or \"none\"");
    }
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
    eng::World& w = app.world();
    drive.AddCommand(
        "ads", [&w](const json& cmd) { return AdsCommand(w, cmd); }, true);
    drive.AddCommand(
        "consent", [&w](const json& cmd) { return ConsentCommand(w, cmd); }, true);
    drive.AddCommand(
        "remote", [&w](const json& cmd) { return RemoteCommand(w, cmd); }, true);
}

} // namespace app
