// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"
#include "platform/sdk/CloudTask.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class CloudServices;
struct ConfigResponse;
} // namespace eng

// One on/off switch per advert format, read by the ads façade before every request. The switches hold the
// scene author's values until the remote configuration arrives; then each switch whose key the fetched
// configuration has takes the remote value (unless in test mode). Switches are written on the main thread
// only.
class RemoteConfigHandler : public eng::Component {
    JJ_COMPONENT(RemoteConfigHandler)
public:
    // The attribute records handed to the fetch; they carry no fields and go out as empty JSON objects.
    struct userAttributes {
        friend void to_json(nlohmann::json& j, const userAttributes&);
    };
    struct appAttributes {
        friend void to_json(nlohmann::json& j, const appAttributes&);
    };

    JJ_INSTANCE(Instance);

    JJ_SETTING(bool, BannerAd, "switchBannerAd") = true;
    JJ_SETTING(bool, InterstitialAd, "switchInterstitialAd") = true;
    JJ_SETTING(bool, RewardedAd, "switchRewardedAd") = true;
    JJ_SETTING(bool, RewardedInterstitialAd, "switchRewardedInterstitialAd") = true;
    JJ_SETTING(bool, AppOpenAd, "switchAppOpenAd") = true;
    JJ_SETTING(bool, MRECAd, "switchMRECAd") = true;
    JJ_SETTING(bool, isTestMode, "switchIsTestMode") = false; // fetched values are not applied
    JJ_FIELD(bool, isInitialized) = false;

    JJ_METHOD(bool, CanShowBannerAd)() const { return BannerAd; }
    JJ_METHOD(bool, CanShowInterstitialAd)() const { return InterstitialAd; }
    JJ_METHOD(bool, CanShowRewardedAd)() const { return RewardedAd; }
    JJ_METHOD(bool, CanShowRewardedInterstitialAd)() const { return RewardedInterstitialAd; }
    JJ_METHOD(bool, CanShowMRECAd)() const { return MRECAd; }
    JJ_METHOD(bool, CanShowAppOpenAd)() const { return AppOpenAd; }

    // Fetches the remote configuration with the two empty attribute records. The switches change through the
    // fetch-completed notification, not through the task's value.
    eng::CloudTask FetchConfigsAsync();
    // FetchConfigsAsync by name: starts the fetch and runs `done` when the task has finished, after a
    // failure too (logged as a warning with its reason).
    JJ_METHOD_AS("FetchConfigsAsync", void, FetchConfigsByName)(std::function<void()> done);
    // Runs on every fetch-completed notification while this component is alive and subscribed.
    void ApplyRemoteConfig(const eng::ConfigResponse& response);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool LoadKeyValue(bool currentValue, const std::string& key) const;
    static eng::CloudTask Fetch(eng::CloudServices& cloud);
    // The start-up steps. They run on even after this component is destroyed (a second switch component
    // destroys itself at once), so the routine holds the component by handle only.
    static eng::Routine StartUp(eng::Ref<RemoteConfigHandler> self, eng::CloudServices& cloud);

    eng::Subscription fetchCompleted_;
};
