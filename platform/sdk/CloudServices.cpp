// SPDX-License-Identifier: MIT
#include "platform/sdk/CloudServices.h"

#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/data/Json.h"
#include "platform/net/HttpRequest.h"

namespace eng {

using nlohmann::json;

// Drives initialisation, anonymous sign-in and configuration fetch, each as a CloudTask that the
// caller can await. Initialisation opens the way to sign-in, and sign-in yields the access token
// that a fetch must carry. The outcome of a step comes either from the script, through the later_
// queue that OnStage drains, or from an HTTP completion that first checks the service still
// exists. A call that cannot start, or has nothing left to do, returns a task that is already
// finished. Initialisation and sign-in share their task between overlapping calls, while fetches
// run independently of each other.
bool RuntimeConfig::GetBool(const std::string& key, bool fallback) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

CloudServices::~CloudServices() {
    *alive_ = false;
}

// Trailing slashes go because Url() appends paths that begin with one: "base//" is stored as
// "base", and the fetch then goes to "base/cloud/remote-config". The empty() test comes first,
// since back() on an empty string is undefined; an address made only of slashes ends up empty.
void CloudServices::Configure(std::string address, std::string packageId) {
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    address_ = std::move(address);
    packageId_ = std::move(packageId);
}

std::string CloudServices::Url(const char* path) const {
    return address_ + path;
}

// Read for the scripted answers; over HTTP the client reads the same value and refuses to send.
bool CloudServices::Online() const {
    return world_.Get<AppService>().NetworkReachable();
}

// ---------------------------------------------------------------- core

CloudTask CloudServices::InitializeAsync() {
    // Counts every call, including those answered from the finished state or by the shared task.
    ++initRequests;
    if (state_ == ServicesInitializationState::Initialized) return CloudTask::Completed();
    if (initTask_) return *initTask_;
    state_ = ServicesInitializationState::Initializing;
    CloudTask task;
    // Copies of a CloudTask share one state, so callers that arrive before the step runs all see
    // this same task finish.
    initTask_ = task;
    Later([this, task] {
        initTask_.reset();
        // The script is read when the step runs, not when it was requested, so a failStep set in
        // between still applies. Failure goes back to Uninitialized, which lets a later call try
        // again.
        if (script.failStep == CloudStep::Init) {
            state_ = ServicesInitializationState::Uninitialized;
            task.Fail("Cloud services initialisation failed.");
        } else {
            state_ = ServicesInitializationState::Initialized;
            task.Succeed();
        }
        // A sign-in that waited for the core goes on (or fails with it).
        if (signInTask_ && !signInTask_->IsDone()) {
            if (state_ == ServicesInitializationState::Initialized) {
                // StartSignIn queues or sends further work, so the sign-in ends later than this
                // step. With a scripted answer, initialisation finishes in one Input stage and the
                // sign-in in the next.
                StartSignIn(*signInTask_);
            } else {
                signInTask_->Fail("Anonymous sign-in failed: the cloud services did not initialise.");
                signInTask_.reset();
            }
        }
    });
    return task;
}

// ---------------------------------------------------------------- authentication

CloudTask CloudServices::SignInAnonymouslyAsync() {
    // The order of the checks matters: a signed-in player gets the known id at once, then a
    // sign-in in flight is shared, and only then is the core's state looked at. While the core is
    // still Initializing the task is just parked in signInTask_, and the step queued by
    // InitializeAsync starts or fails it.
    ++signInRequests;
    if (IsSignedIn()) return CloudTask::Completed(playerId_);
    if (signInTask_) return *signInTask_;
    if (state_ == ServicesInitializationState::Uninitialized)
        return CloudTask::Failed("Cloud services are not initialised: initialise them before signing in.");
    CloudTask task;
    signInTask_ = task;
    if (state_ == ServicesInitializationState::Initialized) StartSignIn(task);
    return task;
}

// Picks the source of the answer in a fixed order: a scripted failure, then a served
// configuration, then HTTP. The scripted choices, including the network check, are made now and
// only delivered later.
void CloudServices::StartSignIn(CloudTask task) {
    auto finish = [this, task](std::string error, std::string playerId, std::string token) {
        // Cleared on failure as well, so the next call starts a new sign-in instead of getting the
        // failed task. The lambda finishes its own copy of the task, which this reset does not
        // touch.
        signInTask_.reset();
        if (!error.empty()) return task.Fail("Anonymous sign-in failed: " + error);
        // The id and token are stored before the task succeeds, so whoever sees it done also finds
        // IsSignedIn() true.
        playerId_ = std::move(playerId);
        accessToken_ = std::move(token);
        task.Succeed(playerId_);
    };
    if (script.failStep == CloudStep::SignIn) {
        Later([finish] { finish("the sign-in step was made to fail.", "", ""); });
        return;
    }
    if (script.servedConfig) {
        if (!Online()) {
            Later([finish] { finish(kNoNetworkError, "", ""); });
            return;
        }
        Later([finish] { finish("", "scripted-player", "scripted-token"); });
        return;
    }
    auto request = world_.Get<HttpService>().client().PostJson(Url("/cloud/auth/anonymous"), "{}", {},
                                                               HttpLane::Control);
    inFlight_.push_back(request);
    request->OnDone([this, alive = std::weak_ptr<bool>(alive_), finish](HttpRequest& r) {
        // The weak pointer expires when the service's alive_ member is destroyed. Testing it
        // before anything else keeps a late answer from using the captured this.
        if (alive.expired()) return;
        std::erase_if(inFlight_, [&](const std::shared_ptr<HttpRequest>& p) { return p.get() == &r; });
        if (r.IsNetworkError() || r.IsHttpError()) {
            Log::Warning("CloudServices: the anonymous sign-in at " + r.Url() + " failed: " + r.Error());
            return finish(r.Error(), "", "");
        }
        auto answer = ReadSignInAnswer(r.Text());
        if (!answer) return finish("the answer has no player id and access token.", "", "");
        finish("", std::move(answer->playerId), std::move(answer->accessToken));
    });
}

// ---------------------------------------------------------------- remote configuration

Subscription CloudServices::OnFetchCompleted(FetchListener listener) {
    return fetchCompleted_.Subscribe(std::move(listener));
}

// An empty token is refused because IsSignedIn() is defined as having a non-empty one; accepting
// it would report success without signing in. An empty player id passes.
std::optional<CloudServices::SignInAnswer> CloudServices::ReadSignInAnswer(std::string_view text) {
    auto answer = ParseJsonAs<json>(text);
    if (!answer || !answer->is_object()) return std::nullopt;
    auto id = answer->find("playerId");
    auto token = answer->find("accessToken");
    if (id == answer->end() || !id->is_string() || token == answer->end() || !token->is_string() ||
        token->get_ref<const std::string&>().empty())
        return std::nullopt;
    return SignInAnswer{id->get<std::string>(), token->get<std::string>()};
}

// The settings object is moved out of the parsed answer. {"configs":{"settings":{"a":true}}} gives
// {"a":true}, an empty settings object is valid, and {"configs":{}} gives the error below.
Result<json> CloudServices::ReadFetchAnswer(std::string_view text) {
    JJ_TRY_SET(json answer, ParseJsonAs<json>(text));
    if (answer.is_object()) {
        auto configs = answer.find("configs");
        if (configs != answer.end() && configs->is_object()) {
            auto settings = configs->find("settings");
            if (settings != configs->end() && settings->is_object()) return json(std::move(*settings));
        }
    }
    return Error{"the answer has no configs.settings object."};
}

void CloudServices::FinishFetch(const CloudTask& task, json&& settings, const char* origin) {
    // One document, moved in and lent to the listeners: nothing copies an answer.
    appConfig_.Replace(std::move(settings));
    // The response refers to the stored document, so the configuration has to be replaced first.
    // The task succeeds last, so a routine awaiting it resumes after the listeners have run.
    const ConfigResponse response{origin, appConfig_.settings()};
    fetchCompleted_.Invoke(response);
    task.Succeed();
}

// Unlike sign-in, overlapping fetches are not merged: each has its own task, and the last one to
// finish determines the stored configuration.
CloudTask CloudServices::FetchConfigsAsync(const json& userAttributes, const json& appAttributes) {
    ++fetchRequests;
    if (!IsSignedIn())
        return CloudTask::Failed("Remote configuration needs a signed-in player: sign in first.");
    CloudTask task;
    if (script.failStep == CloudStep::Fetch) {
        Later([task] { task.Fail("Remote configuration fetch failed: the fetch step was made to fail."); });
        return task;
    }
    if (script.servedConfig && !Online()) {
        Later([task] { task.Fail(std::string("Remote configuration fetch failed: ") + kNoNetworkError); });
        return task;
    }
    if (script.servedConfig) {
        // The served document is copied at the time of the call, so changing the script afterwards
        // does not alter this answer. The lambda is mutable so that it can move its copy out.
        Later([this, task, served = *script.servedConfig]() mutable {
            FinishFetch(task, std::move(served), "Scripted");
        });
        return task;
    }
    // Attribute records without fields go out as empty objects.
    json body = {{"userAttributes", userAttributes.is_null() ? json::object() : userAttributes},
                 {"appAttributes", appAttributes.is_null() ? json::object() : appAttributes},
                 {"packageId", packageId_}};
    auto request = world_.Get<HttpService>().client().PostJson(Url("/cloud/remote-config"), body.dump(),
                                                               {{"Authorization", "Bearer " + accessToken_}},
                                                               HttpLane::Control);
    inFlight_.push_back(request);
    request->OnDone([this, alive = std::weak_ptr<bool>(alive_), task](HttpRequest& r) {
        if (alive.expired()) return;
        std::erase_if(inFlight_, [&](const std::shared_ptr<HttpRequest>& p) { return p.get() == &r; });
        if (r.IsNetworkError() || r.IsHttpError()) {
            Log::Warning("CloudServices: the remote configuration fetch at " + r.Url() +
                         " failed: " + r.Error());
            return task.Fail("Remote configuration fetch failed: " + r.Error());
        }
        auto settings = ReadFetchAnswer(r.Text());
        // On this and the other failure paths the previous configuration stays in place and no
        // listener is called.
        if (!settings) return task.Fail("Remote configuration fetch failed: " + settings.error().message);
        FinishFetch(task, std::move(*settings), "Remote");
    });
    return task;
}

void CloudServices::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // The queue is emptied before any step runs, because a step may call Later() again. Such
    // additions land in later_ and wait for the next Input stage instead of changing the vector
    // being looped over.
    auto batch = std::move(later_);
    later_.clear();
    for (auto& step : batch)
        step();
}

} // namespace eng
