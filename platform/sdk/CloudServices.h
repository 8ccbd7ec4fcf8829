// SPDX-License-Identifier: MIT
#pragma once
// The cloud services stand-in: core initialisation, anonymous sign-in and remote configuration, for one
// World. It speaks HTTP and JSON to the publisher server's cloud endpoints at `address`:
//   POST {address}/cloud/auth/anonymous                  -> {"playerId","accessToken"}
//   POST {address}/cloud/remote-config (bearer token)    {"userAttributes","appAttributes","packageId"}
//                                                        -> {"configs":{"settings":{KEY: VALUE, ...}}}
// The drive interface may script it instead: a served configuration answers sign-in and fetch without
// HTTP, and a failing step fails whatever the mode. Every step finishes at a later frame, on the main thread.
// No network (the World's AppService reachability): sign-in and fetch fail with the HTTP client's network
// error in either mode, sending nothing; core initialisation needs no network.
// The access token is never written to the log.

#include "platform/core/Listeners.h"
#include "platform/core/Result.h"
#include "platform/core/Service.h"
#include "platform/core/World.h"
#include "platform/sdk/CloudTask.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class HttpRequest;

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };
enum class CloudStep { Init, SignIn, Fetch };

// What the drive interface (or a test) makes the cloud do.
struct CloudScript {
    std::optional<nlohmann::json> servedConfig; // set: answered here, without HTTP
    std::optional<CloudStep> failStep;
};

// The fetched application configuration: boolean reads with a fallback.
class RuntimeConfig {
public:
    bool HasKey(const std::string& key) const { return settings_.contains(key); }
    // The value when the key holds a boolean, else `fallback`.
    bool GetBool(const std::string& key, bool fallback) const;
    const nlohmann::json& settings() const { return settings_; }
    void Replace(nlohmann::json settings) { settings_ = std::move(settings); }

private:
    nlohmann::json settings_ = nlohmann::json::object();
};

// Handed to the fetch-completed listeners; valid during the call only.
struct ConfigResponse {
    std::string origin;             // "Remote" (HTTP) or "Scripted"
    const nlohmann::json& settings; // the application configuration just stored
};

class CloudServices : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 80};
    explicit CloudServices(World& world) : world_(world) {}
    ~CloudServices() override;

    // Where the HTTP requests go and which app asks; set once at start-up.
    void Configure(std::string address, std::string packageId);
    const std::string& address() const { return address_; }
    CloudScript script;

    // ---- core
    ServicesInitializationState State() const { return state_; }
    CloudTask InitializeAsync();

    // ---- anonymous authentication
    bool IsSignedIn() const { return !accessToken_.empty(); }
    const std::string& PlayerId() const { return playerId_; }
    // Waits for a core initialisation in progress; fails when the core was never initialised. A second
    // call while one is in flight shares it.
    CloudTask SignInAnonymouslyAsync();

    // ---- remote configuration
    // Needs a signed-in player. On success the application configuration is replaced and every
    // fetch-completed listener runs before the task finishes.
    CloudTask FetchConfigsAsync(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes);
    using FetchListener = std::function<void(const ConfigResponse&)>;
    // Dropping the subscription unsubscribes.
    Subscription OnFetchCompleted(FetchListener listener);
    const RuntimeConfig& appConfig() const { return appConfig_; }
    size_t FetchListeners() const { return fetchCompleted_.listenerCount(); }

    // Counts of what was asked, for tests.
    int initRequests = 0;
    int signInRequests = 0;
    int fetchRequests = 0;

    void OnStage(World& world, FrameStage stage) override;

    // The answers of the two endpoints, read as the service reads them (within the JSON limits; a deeper
    // or larger answer is an error). Public for tests and fuzzing.
    struct SignInAnswer {
        std::string playerId, accessToken;
    };
    static std::optional<SignInAnswer> ReadSignInAnswer(std::string_view text);
    // The configs.settings object, or why the answer has none.
    static Result<nlohmann::json> ReadFetchAnswer(std::string_view text);

private:
    std::string Url(const char* path) const;
    bool Online() const;
    void StartSignIn(CloudTask task);
    void FinishFetch(const CloudTask& task, nlohmann::json&& settings, const char* origin);
    // Finishes `task` at the next frame.
    void Later(std::function<void()> step) { later_.push_back(std::move(step)); }

    World& world_;
    std::string address_;
    std::string packageId_;
    ServicesInitializationState state_ = ServicesInitializationState::Uninitialized;
    std::optional<CloudTask> initTask_;
    std::optional<CloudTask> signInTask_;
    std::string playerId_, accessToken_;
    RuntimeConfig appConfig_;
    Listeners<const ConfigResponse&> fetchCompleted_;
    std::vector<std::function<void()>> later_;
    std::vector<std::shared_ptr<HttpRequest>> inFlight_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The calls as the app makes them, over the current World's CloudServices.
struct CloudCore {
    static ServicesInitializationState State() { return Service().State(); }
    static CloudTask InitializeAsync() { return Service().InitializeAsync(); }
    static CloudServices& Service() { return World::Current().Get<CloudServices>(); }
};
struct CloudAuthentication {
    static bool IsSignedIn() { return CloudCore::Service().IsSignedIn(); }
    static CloudTask SignInAnonymouslyAsync() { return CloudCore::Service().SignInAnonymouslyAsync(); }
};
struct CloudRemoteConfig {
    static CloudTask FetchConfigsAsync(const nlohmann::json& userAttributes,
                                       const nlohmann::json& appAttributes) {
        return CloudCore::Service().FetchConfigsAsync(userAttributes, appAttributes);
    }
    static Subscription OnFetchCompleted(CloudServices::FetchListener l) {
        return CloudCore::Service().OnFetchCompleted(std::move(l));
    }
    static const RuntimeConfig& appConfig() { return CloudCore::Service().appConfig(); }
};

} // namespace eng
