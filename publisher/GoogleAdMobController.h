// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string>

// The master switch that turns adverts off, derived from the settings record at every settings message.
// It loads no adverts; its presence is what lets the bridge pass interstitials on.
class GoogleAdMobController : public eng::Component {
    JJ_COMPONENT(GoogleAdMobController)
public:
    JJ_INSTANCE(instance);

    JJ_FIELD(bool, disableAds) = false; // false until the first settings message
    JJ_FIELD(float, deltaTime) = 0;
    JJ_FIELD(bool, isShowingAppOpenAd) = false;
    JJ_FIELD(bool, requestOpenApp) = true;
    JJ_FIELD(bool, requestOnlyText) = true;
    JJ_FIELD(bool, requestRVI) = true;
    JJ_FIELD(bool, requestInt) = true;

    // The ad network's ids of this app; nothing in the app reads them (the ads façade has its own).
    static constexpr const char* android_App_Id = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* android_Banner_Id = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* android_Interstitial_Id = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* android_Interstitial_Id_Only_Text = "ca-app-pub-3940256099942544/8691691433";
    static constexpr const char* android_Rewarded_Interstitial_Id = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* android_Rewarded_Id = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* android_OpenAd_Id = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* ios_App_Id = "ca-app-pub-3940256099942544~1458002511";
    static constexpr const char* ios_Banner_Id = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* ios_Interstitial_Id = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* ios_Interstitial_Id_Only_Text = "ca-app-pub-3940256099942544/5135589807";
    static constexpr const char* ios_Rewarded_Interstitial_Id = "ca-app-pub-3940256099942544/6978759866";
    static constexpr const char* ios_Rewarded_Id = "ca-app-pub-3940256099942544/1712485313";
    static constexpr const char* ios_OpenAd_Id = "ca-app-pub-3940256099942544/5575463023";

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    JJ_METHOD(void, ServerCallBack)(std::string msg);
    JJ_METHOD(void, StartAds)() {}
    void OnPauseChanged(bool) override {}
};
