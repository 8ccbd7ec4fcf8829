// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string>

// The rewarded-video network adapter of the legacy manager: the networks' identifiers, the third
// network's two availability switches and the video event handlers, which only log (nothing calls them:
// no network is attached).
class AdController : public eng::Component {
    JJ_COMPONENT(AdController)
public:
    JJ_INSTANCE(instance);

    JJ_SETTING(std::string, AdmobAdUnitID, "AdmobAdUnitID");
    JJ_SETTING(std::string, AdmobRewardID, "AdmobRewardID");
    JJ_SETTING(std::string, ThirdNetworkGameID, "ThirdNetworkGameID");
    JJ_SETTING(std::string, IronSourceID, "IronSourceID");
    JJ_SETTING(std::string, ThirdNetworkPlacementID, "ThirdNetworkPlacementID") = "rewardedVideo";
    JJ_FIELD(bool, IsThirdNetworkVideoRequested) = false;
    JJ_FIELD(bool, IsThirdNetworkAdRequested) = false;
    JJ_FIELD(bool, IsRequestedAdmobRewardBasedVideo) = false;
    JJ_FIELD(bool, IsRewardVideoRequested) = false;
    JJ_FIELD(bool, IsVideoRewarded) = false;
    JJ_FIELD(bool, IsThirdNetworkInterstitialEnabled) = false;
    JJ_FIELD(bool, IsThirdNetworkRewardEnabled) = false;

    void OnCreated() override { instance() = this; }
    void OnPauseChanged(bool isPaused) override;
    JJ_METHOD(void, ValidateIntegration)();
    JJ_METHOD(void, LoadIronSourceInterstitial)() {}
    JJ_METHOD(void, RewardedVideoAdOpenedEvent)();
    JJ_METHOD(void, RewardedVideoAdClosedEvent)();
    JJ_METHOD(void, RewardedVideoAvailabilityChangedEvent)(bool available);
    JJ_METHOD(void, RewardedVideoAdStartedEvent)();
    JJ_METHOD(void, RewardedVideoAdEndedEvent)();
};
