// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdTypes.h"

#include <functional>
#include <string>

namespace eng {
class Text;
}
class GoogleAdMobController_Single;
class RemoteConfigHandler;

// The one entry point for adverts. Every gated request passes, in this order, the network gate (the device
// is not offline) and the format's remote switch, and only then reaches the ad network controller; a refused
// request does nothing and tells the caller nothing. Callers test that `instance` exists first:
//
//     if (AD_Wrapper* ads = AD_Wrapper::instance) ads->ShowRewarded([self = eng::Ref<Player>(this)] { ... });
//
// Reward callbacks run on the main thread, once per reward earned, never on a refusal, a missing advert, a
// failed show or an early close. A callback must stay safe to call until then: bind components by eng::Ref.
class AD_Wrapper : public eng::Component {
    JJ_COMPONENT(AD_Wrapper)
  public:
    static eng::Ref<AD_Wrapper> instance;

    bool adsInitialized = false;
    bool showAppOpen = true;
    bool isTestMode = false;
    eng::Ref<eng::Text> statusText;
    eng::Ref<eng::GameObject> FakeLoading; // carries the FakeLoading component
    bool setSamsungLowEnd = false;

    void Awake() override;
    void OnDestroy() override;
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

    void InitializeADS();
    void ShowInterstitial();
    void Interstitial_LowEnd();
    void ShowBanner(eng::AdPosition position, eng::AdSize size);
    void HideBanner();
    void ShowAppOpen();
    void ShowRewarded(std::function<void()> actionOnCompleted);
    void ShowRewardedInterstitial(std::function<void()> actionOnCompleted);
    void ShowMREC(eng::AdPosition position);
    void HideMREC();
    void DestryMREC();
    void ShowFakeLoading(bool InterShow);

    // The ad network reported that it initialised.
    void OnAdsInitialized();
    // Runs when the app-open advert loaded at initialisation closes.
    void LoadFirebase();

    int InterstitialCallCount() const { return interstitialCallCount; }

  private:
    // The controller when the request passes the network gate and then the switch, else null.
    GoogleAdMobController_Single* Gate(bool RemoteConfigHandler::*formatSwitch) const;
    GoogleAdMobController_Single* Controller() const;
    void ShowStatus(const std::string& status);

    int interstitialCallCount = 0;
};
