// SPDX-License-Identifier: MIT
#include "app/devwindow/ServicesPanel.h"

#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <imgui_stdlib.h>

namespace app {

using nlohmann::json;

namespace {

// Draws the controls of the simulated services in four folding sections below a status line. Some
// widgets edit a service's script in place through a reference; others call a function from
// WorldControls.h. Where such a call returns a result, Show turns it into the status, which Build
// draws at the top from the next frame on and keeps until another action replaces it. Pause and
// step only change two public members, which this panel never acts on itself.
const ImVec4 kOkText{0.55f, 0.9f, 0.55f, 1};

// An optional number of seconds: a checkbox that says whether it is set, and its value.
bool OptionalSeconds(const char* label, std::optional<double>& value, double whenSet) {
    // Returns true when the value was set, cleared or edited. The checkbox is handled before the
    // value is drawn, so a freshly set number can be edited in the same frame.
    bool set = value.has_value();
    bool changed = false;
    // The checkbox has the same hidden label for each caller, so the caller's label is pushed as
    // an ID to tell them apart.
    ImGui::PushID(label);
    if (ImGui::Checkbox("##set", &set)) {
        // Clearing discards the number; ticking again starts from whenSet, not from the earlier
        // value.
        value = set ? std::optional(whenSet) : std::nullopt;
        changed = true;
    }
    ImGui::SameLine();
    if (value) {
        double v = *value;
        if (ImGui::InputDouble(label, &v, 0.5, 5, "%.2f s")) {
            // Negative input becomes 0; unlike Seconds below, there is no upper limit.
            value = std::max(0.0, v);
            changed = true;
        }
    } else {
        ImGui::TextDisabled("%s: not set", label);
    }
    ImGui::PopID();
    return changed;
}

// Writes value only on an edit and keeps it between 0 and 86400, so typing -2 stores 0 and 90000
// stores 86400.
bool Seconds(const char* label, double& value) {
    double v = value;
    if (!ImGui::InputDouble(label, &v, 0.1, 1, "%.2f s")) return false;
    value = std::clamp(v, 0.0, 86400.0);
    return true;
}

} // namespace

// On failure the error's own message is shown and done is ignored. The text is copied into
// status_, so callers may pass a temporary string.
void ServicesPanel::Show(const eng::Result<void>& result, const char* done) {
    statusIsError_ = !result.ok();
    status_ = result.ok() ? done : result.error().message;
}

void ServicesPanel::Build(eng::World& world) {
    if (!status_.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, statusIsError_ ? kErrorText : kOkText);
        ImGui::TextWrapped("%s", status_.c_str());
        ImGui::PopStyleColor();
        widgets_.Note("services:status");
    } else {
        ImGui::TextDisabled("The controls of the drive interface, by hand.");
    }
    // Leaves 150 pixels at the right of each input for its label.
    ImGui::PushItemWidth(-150);
    if (ImGui::CollapsingHeader("App, network and time", ImGuiTreeNodeFlags_DefaultOpen)) App(world);
    if (ImGui::CollapsingHeader("Ad network", ImGuiTreeNodeFlags_DefaultOpen)) Ads(world);
    // The header's answer is kept so that its position is noted before the section's own widgets
    // are drawn.
    const bool consent = ImGui::CollapsingHeader("Consent");
    widgets_.Note("services:consent");
    if (consent) Consent(world);
    const bool remote = ImGui::CollapsingHeader("Remote switches");
    widgets_.Note("services:remote");
    if (remote) Remote(world);
    ImGui::PopItemWidth();
}

void ServicesPanel::App(eng::World& world) {
    ImGui::TextUnformatted("network");
    // Read once before the loop, so the buttons are all compared with the same state even when one
    // of them changes it; the new choice is marked in the next frame.
    const eng::NetworkReachability now = Reachability(world);
    for (auto r :
         {eng::NetworkReachability::NotReachable, eng::NetworkReachability::ReachableViaCarrierDataNetwork,
          eng::NetworkReachability::ReachableViaLocalAreaNetwork}) {
        const std::string name = ReachabilityName(r);
        SameLineIfItFits(RadioButtonWidth(name.c_str()));
        if (ImGui::RadioButton(name.c_str(), now == r)) SetReachability(world, r);
        widgets_.Note("net:" + name);
    }

    ImGui::TextUnformatted("focus  ");
    SameLineIfItFits(ButtonWidth("to background"));
    if (ImGui::Button("to background")) SetFocus(world, false);
    widgets_.Note("focus:lose");
    SameLineIfItFits(ButtonWidth("back to front"));
    if (ImGui::Button("back to front")) SetFocus(world, true);
    widgets_.Note("focus:gain");

    const std::string wall = WallClockText(world.clock().WallNow());
    ImGui::Text("wall clock %s UTC", wall.c_str());
    // Filled from the clock only while empty, so the running clock does not overwrite what is
    // being typed. Emptying the box brings the current time back in the next frame.
    if (wallText_.empty()) wallText_ = wall;
    // Room for a time as the clock writes it, not the whole row: the buttons beside it stay in view.
    const float wallWidth = TextWidth("0000-00-00T00:00:00 ") + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetNextItemWidth(std::min(wallWidth, ImGui::GetContentRegionAvail().x));
    ImGui::InputText("##wall", &wallText_);
    widgets_.Note("time:wall");
    SameLineIfItFits(ButtonWidth("set wall clock"));
    if (ImGui::Button("set wall clock")) {
        // Text that cannot be parsed leaves the clock as it was and only reports the expected
        // form.
        if (auto t = ParseWallClock(wallText_)) {
            SetWallClock(world, *t);
            Show(eng::Result<void>(), "wall clock set");
        } else {
            Show(eng::Error{"the wall clock must look like 2026-01-01T10:00:00"}, "");
        }
    }
    widgets_.Note("time:set");
    // These jumps start from the clock's current time, not from the text box, and leave the typed
    // text alone.
    for (auto [label, seconds] : {std::pair{"+1 h", 3600}, std::pair{"+1 day", 86400}}) {
        SameLineIfItFits(ButtonWidth(label));
        if (ImGui::Button(label))
            SetWallClock(world, static_cast<std::time_t>(world.clock().WallNow()) + seconds);
        widgets_.Note(std::string("time:") + label);
    }

    float scale = world.clock().timeScale();
    if (ImGui::SliderFloat("time scale", &scale, 0, 4, "%.2f")) world.clock().SetTimeScale(scale);
    widgets_.Note("time:scale");
    if (ImGui::Button(paused ? "resume" : "pause")) paused = !paused;
    widgets_.Note("time:pause");
    SameLineIfItFits(ButtonWidth("step one frame"));
    // Uses paused after the button above may have flipped it, so stepping becomes available in the
    // same frame as the pause.
    ImGui::BeginDisabled(!paused);
    // Counts requests instead of setting a flag, so several clicks ask for several frames.
    if (ImGui::Button("step one frame")) ++stepsAsked;
    widgets_.Note("time:step");
    ImGui::EndDisabled();
    const std::string frame = "frame " + std::to_string(world.clock().frameCount());
    SameLineIfItFits(TextWidth(frame.c_str()));
    ImGui::TextUnformatted(frame.c_str());
}

void ServicesPanel::Ads(eng::World& world) {
    auto& network = world.Get<eng::SimulatedAdNetwork>();

    // The advert on screen and the person's actions on it.
    if (auto v = network.OnScreen()) {
        ImGui::Text("on screen: %s, %.1f s left%s", eng::AdFormatName(v->format), v->countdownRemaining,
                    v->rewardPending ? ", reward pending" : "");
    } else {
        ImGui::TextDisabled("no full-screen advert on screen");
    }
    for (AdAction a : {AdAction::Close, AdAction::Reward, AdAction::Click, AdAction::Fail}) {
        const std::string label = AdActionName(a);
        // The first action starts a new row; the later ones join it while there is room.
        if (a != AdAction::Close) SameLineIfItFits(ButtonWidth(label.c_str()));
        // The joined label is a temporary that lives until the end of this statement, long enough
        // for Show to copy it.
        if (ImGui::Button(label.c_str()))
            Show(ActOnAdvert(world, a, failMessage_), (label + ": done").c_str());
        widgets_.Note("advert:" + label);
    }
    ImGui::InputTextWithHint("fail message", "the network's own", &failMessage_);
    for (eng::AdFormat f : {eng::AdFormat::Banner, eng::AdFormat::MediumRectangle}) {
        const std::string label = std::string("click ") + eng::AdFormatName(f);
        if (f == eng::AdFormat::MediumRectangle) SameLineIfItFits(ButtonWidth(label.c_str()));
        if (ImGui::Button(label.c_str())) Show(ClickBanner(world, f), "clicked");
    }

    // Paid events.
    const char* names[6];
    // The names follow the order of kAllAdFormats, because the index that the combo stores later
    // picks the format from that same array. The size of names, this bound and the combo's count
    // must change together with the number of formats.
    for (size_t i = 0; i < 6; ++i)
        names[i] = eng::AdFormatName(eng::kAllAdFormats[i]);
    ImGui::Combo("paid format", &paidFormat_, names, 6);
    ImGui::InputText("currency", &paidCurrency_);
    // InputScalar reads the step through an untyped pointer as the type named in the call, so this
    // must be a 64-bit integer like paidMicros_.
    const int64_t step = 1000;
    ImGui::InputScalar("micros", ImGuiDataType_S64, &paidMicros_, &step);
    if (ImGui::Button("raise paid event"))
        Show(RaisePaid(world, eng::kAllAdFormats[static_cast<size_t>(paidFormat_)], paidMicros_,
                       paidCurrency_),
             "paid event raised");

    // What the loads of each format do from now on.
    ImGui::Separator();
    ImGui::TextUnformatted("loads from now on");
    for (eng::AdFormat f : eng::kAllAdFormats) {
        const std::string name = eng::AdFormatName(f);
        // A reference into the network's script: the widgets below write to it directly, with no
        // apply step.
        eng::AdLoadScript& s = network.Script(f);
        const std::string title =
            name + (s.fill ? "" : "  (no fill)") + (s.error.empty() ? "" : "  (load error)");
        // The name is the node's identity and the title only its text. Unticking "fill" adds "(no
        // fill)" to the title, and the node stays open because its identity is unchanged. A closed
        // node pushed nothing, so skipping TreePop is right.
        if (!ImGui::TreeNode(name.c_str(), "%s", title.c_str())) continue;
        ImGui::Checkbox("fill", &s.fill);
        widgets_.Note("ads:" + name + ".fill");
        Seconds("latency", s.latency);
        ImGui::InputTextWithHint("load error", "none", &s.error);
        ImGui::InputTextWithHint("show error", "none", &s.showError);
        // The countdown is offered only for formats other than the two banner kinds.
        if (f != eng::AdFormat::Banner && f != eng::AdFormat::MediumRectangle)
            Seconds("countdown", s.countdown);
        OptionalSeconds("expire after", s.expireAfter, 3600);
        ImGui::TreePop();
    }
}

// The fields edit the consent platform's script in place; only answering the form goes through a
// function whose result is shown as the status.
void ServicesPanel::Consent(eng::World& world) {
    auto& consent = world.Get<eng::ConsentPlatform>();
    ImGui::Checkbox("form required", &consent.script.required);
    ImGui::InputTextWithHint("update error", "none", &consent.script.updateError);
    ImGui::InputTextWithHint("form error", "none", &consent.script.formError);
    OptionalSeconds("answer after", consent.script.answerAfter, 1);
    if (auto form = consent.FormOnScreen()) {
        ImGui::Text("form on screen for %.1f s: %s", form->shownFor, form->title.c_str());
    } else {
        ImGui::TextDisabled("no consent form on screen");
    }
    if (ImGui::Button("answer the form")) Show(AnswerConsentForm(world), "consent form answered");
    ImGui::Text("update requests %d, forms shown %d", consent.updateRequests, consent.formsShown);
}

void ServicesPanel::Remote(eng::World& world) {
    auto& cloud = world.Get<eng::CloudServices>();
    ImGui::TextUnformatted("fail at");
    // The empty optional comes first and stands for no failing step, so choosing it clears a
    // failure set earlier.
    for (auto step : {std::optional<eng::CloudStep>(), std::optional(eng::CloudStep::Init),
                      std::optional(eng::CloudStep::SignIn), std::optional(eng::CloudStep::Fetch)}) {
        SameLineIfItFits(RadioButtonWidth(CloudStepName(step)));
        if (ImGui::RadioButton(CloudStepName(step), cloud.script.failStep == step))
            SetRemoteFailure(world, step);
    }
    ImGui::Text("signed in: %s, fetches %d", cloud.IsSignedIn() ? "yes" : "no", cloud.fetchRequests);
    ImGui::TextUnformatted(cloud.script.servedConfig ? "served here:"
                                                     : "fetched from the server; serve instead:");
    ImGui::InputTextMultiline("##config", &remoteConfig_, {-1, ImGui::GetTextLineHeight() * 4});
    if (ImGui::Button("serve this configuration")) {
        // With exceptions turned off, bad JSON gives a discarded value instead of throwing, and
        // nothing is served in that case.
        json config = json::parse(remoteConfig_, nullptr, false);
        if (config.is_discarded())
            Show(eng::Error{"the configuration is not JSON"}, "");
        else
            Show(ServeRemoteConfig(world, config), "configuration served");
    }
    SameLineIfItFits(ButtonWidth("fetch from the server"));
    // A null configuration in place of a parsed one asks for the server's own.
    if (ImGui::Button("fetch from the server"))
        Show(ServeRemoteConfig(world, nullptr), "fetching from the server");
    ImGui::TextUnformatted("fetched:");
    ImGui::TextWrapped("%s", cloud.appConfig().settings().dump().c_str());
}

} // namespace app
