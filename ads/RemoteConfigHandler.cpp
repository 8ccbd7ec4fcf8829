// SPDX-License-Identifier: MIT
#include "ads/RemoteConfigHandler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/CloudServices.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& j, const RemoteConfigHandler::userAttributes&) {
    j = nlohmann::json::object();
}
void to_json(nlohmann::json& j, const RemoteConfigHandler::appAttributes&) {
    j = nlohmann::json::object();
}

// Fetches the remote advert switches at start-up and copies them into the component. OnCreated
// settles which component is registered, then starts StartUp, which initialises the cloud
// services, signs in, subscribes and fetches. Subscribing comes before the fetch so that its
// completion notification finds ApplyRemoteConfig already bound.
void RemoteConfigHandler::OnCreated() {
    RemoteConfigHandler* registered = Instance().Get();
    if (registered && registered != this && !registered->IsDestroying())
        world().Destroy(&sceneObject());
    else
        Instance() = this;
    world().routines().Start(StartUp(eng::Ref<RemoteConfigHandler>(this), world().Get<eng::CloudServices>()),
                             nullptr);
}

void RemoteConfigHandler::OnDestroyed() {
    fetchCompleted_.Reset();
    // Only the registered component clears the registration, so a duplicate that destroys itself
    // leaves the first one in place.
    if (Instance().Get() == this) Instance() = nullptr;
}

eng::Routine RemoteConfigHandler::StartUp(eng::Ref<RemoteConfigHandler> self, eng::CloudServices& cloud) {
    // A failed step (every one, offline) ends the start-up there and the scene's switches stay: an
    // expected outcome, logged as a warning with its reason rather than as an unhandled error.
    try {
        if (cloud.State() == eng::ServicesInitializationState::Uninitialized)
            co_await cloud.InitializeAsync();
        if (!cloud.IsSignedIn()) co_await cloud.SignInAnonymouslyAsync();
        // The handler is bound by handle: a component destroyed meanwhile is never called.
        if (RemoteConfigHandler* c = self.Get())
            c->fetchCompleted_ = cloud.OnFetchCompleted([self](const eng::ConfigResponse& response) {
                if (RemoteConfigHandler* h = self.Get()) h->ApplyRemoteConfig(response);
            });
        co_await Fetch(cloud);
    } catch (const eng::CloudError& e) {
        eng::Log::Warning(std::string("Remote switches keep the installed values: ") + e.what());
    }
}

eng::CloudTask RemoteConfigHandler::Fetch(eng::CloudServices& cloud) {
    nlohmann::json user = userAttributes{};
    nlohmann::json app = appAttributes{};
    return cloud.FetchConfigsAsync(user, app);
}

eng::CloudTask RemoteConfigHandler::FetchConfigsAsync() {
    return Fetch(world().Get<eng::CloudServices>());
}

namespace {
eng::Routine AwaitFetch(eng::CloudTask task, std::function<void()> done) {
    try {
        co_await task;
    } catch (const eng::CloudError& e) {
        eng::Log::Warning(std::string("The remote configuration fetch failed: ") + e.what());
    }
    if (done) done();
}
} // namespace

void RemoteConfigHandler::FetchConfigsByName(std::function<void()> done) {
    // Not owned by this component: the task finishes, and is reported, even if the component goes first.
    world().routines().Start(AwaitFetch(FetchConfigsAsync(), std::move(done)), nullptr);
}

bool RemoteConfigHandler::LoadKeyValue(bool currentValue, const std::string& key) const {
    const eng::RuntimeConfig& config = world().Get<eng::CloudServices>().appConfig();
    // A key missing from the configuration keeps the current value: a switch at true stays true
    // without its key and turns false only if the key is there and reads false.
    return config.HasKey(key) ? config.GetBool(key, false) : currentValue;
}

void RemoteConfigHandler::ApplyRemoteConfig(const eng::ConfigResponse&) {
    if (!isTestMode) {
        BannerAd = LoadKeyValue(BannerAd, "BannerAd");
        InterstitialAd = LoadKeyValue(InterstitialAd, "InterstitialAd");
        RewardedAd = LoadKeyValue(RewardedAd, "RewardedAd");
        RewardedInterstitialAd = LoadKeyValue(RewardedInterstitialAd, "RewardedInterstitialAd");
        AppOpenAd = LoadKeyValue(AppOpenAd, "AppOpenAd");
        MRECAd = LoadKeyValue(MRECAd, "MrecAd"); // the service spells this key "MrecAd"
    }
    // Set in test mode as well, so it tells that a fetch notification has arrived, not that a
    // switch has changed.
    isInitialized = true;
}
