// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <functional>

// Runs once at start-up: obtains consent through the consent platform (skipped once "GDPRConsent" is 1),
// then starts the ad stack by asking the ads façade to initialise, at most once. With flow control off the
// stack also starts 3 s after start-up, whatever the consent step does.
class GDPRAndATT : public eng::Component {
    JJ_COMPONENT(GDPRAndATT)
public:
    enum class FirstLoadOption { GDPR = 0, ATT = 1 };
    friend void to_json(nlohmann::json& j, FirstLoadOption o);

    JJ_SETTING(bool, use_AdsFlowControl, "use_AdsFlowControl") = true;
    JJ_FIELD(FirstLoadOption, firstLoadOption) = FirstLoadOption::GDPR;

    void OnStarted() override;

    // The consent step with `completeMethod` as its completion when consent is already stored; after the
    // form, OnGDPRConsentGiven runs instead.
    JJ_METHOD(void, InitializeGDPR)(std::function<void()> completeMethod);
    JJ_METHOD(void, SetGDPRConsent)(bool accept);
    JJ_METHOD(void, OnGDPRConsentGiven)();

    bool IsInitializationDone() const { return isInitializationDone; }

private:
    eng::Routine ConsentStep(std::function<void()> completeMethod);
    eng::Routine DelayedAdsStart(float delaySeconds);

    JJ_FIELD(bool, isInitializationDone) = false;
};
