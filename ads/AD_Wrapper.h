// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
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
    JJ_INSTANCE(instance);

    JJ_FIELD(bool, adsInitialized) = false;
    JJ_SETTING(bool, showAppOpen, "showAppOpen") = true;
    JJ_SETTING(bool, isTestMode, "isTestMode") = false;
    JJ_FIELD(eng::Ref<eng::Text>, statusText);
    JJ_FIELD(eng::Ref<eng::SceneObject>, FakeLoading); // carries the FakeLoading component
    JJ_FIELD(bool, setSamsungLowEnd) = false;

    void OnCreated() override;
    void OnDestroyed() override;

    JJ_METHOD(void, InitializeADS)();
    JJ_METHOD(void, ShowInterstitial)();
    JJ_METHOD(void, Interstitial_LowEnd)();
    void ShowBanner(eng::AdPosition position, eng::AdSize size);
    JJ_METHOD(void, HideBanner)();
    JJ_METHOD(void, ShowAppOpen)();
    JJ_METHOD(void, ShowRewarded)(std::function<void()> actionOnCompleted);
    void ShowRewardedInterstitial(std::function<void()> actionOnCompleted);
    void ShowMREC(eng::AdPosition position);
    JJ_METHOD(void, HideMREC)();
    JJ_METHOD(void, DestryMREC)();
    JJ_METHOD(void, ShowFakeLoading)(bool InterShow);

    // The ad network reported that it initialised.
    JJ_METHOD(void, OnAdsInitialized)();
    // Runs when the app-open advert loaded at initialisation closes.
    JJ_METHOD(void, LoadFirebase)();

    int InterstitialCallCount() const { return interstitialCallCount; }

    // ShowBanner and ShowMREC by name: () is the bottom (and a standard banner); ("top") or ("top", "mrec")
    // name the position and size. False when the texts name no position or size.
    JJ_CALL_AS("ShowBanner", ShowBannerByName, "text", "text");
    JJ_CALL_AS("ShowMREC", ShowMRECByName, "text");
    bool ShowBannerByName(std::span<const eng::Arg> args);
    // By name, without a callback: the reward is only logged by the controller.
    JJ_CALL_AS("ShowRewardedInterstitial", ShowRewardedInterstitialByName);
    bool ShowRewardedInterstitialByName(std::span<const eng::Arg> args);
    bool ShowMRECByName(std::span<const eng::Arg> args);

private:
    // The controller when the request passes the network gate and then the switch, else null.
    GoogleAdMobController_Single* Gate(bool RemoteConfigHandler::*formatSwitch) const;
    GoogleAdMobController_Single* Controller() const;
    void ShowStatus(const std::string& status);

    JJ_FIELD(int, interstitialCallCount) = 0;
};
