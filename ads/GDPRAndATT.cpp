// SPDX-License-Identifier: MIT
#include "ads/GDPRAndATT.h"

#include "ads/AD_Wrapper.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/storage/StoredSettings.h"

#include <nlohmann/json.hpp>

// Starts the ad stack once the consent step is through. OnStarted runs ConsentStep, which reaches
// OnGDPRConsentGiven either at once from the stored mark or after the form, and that books
// DelayedAdsStart. A second, timed start may wait beside it; both share isInitializationDone,
// which lets only the first one through.
void to_json(nlohmann::json& j, GDPRAndATT::FirstLoadOption o) {
    j = o == GDPRAndATT::FirstLoadOption::GDPR ? "GDPR" : "ATT";
}

void GDPRAndATT::OnStarted() {
    if (firstLoadOption == FirstLoadOption::ATT)
        eng::Debug::LogError("Select GDPR option as you are on android (ATT is for IOS only)");
    if (firstLoadOption == FirstLoadOption::GDPR)
        InitializeGDPR([self = eng::Ref<GDPRAndATT>(this)] {
            if (GDPRAndATT* g = self.Get()) g->OnGDPRConsentGiven();
        });
    if (!use_AdsFlowControl) RunRoutine(DelayedAdsStart(3));
}

void GDPRAndATT::InitializeGDPR(std::function<void()> completeMethod) {
    RunRoutine(ConsentStep(std::move(completeMethod)));
}

eng::Routine GDPRAndATT::ConsentStep(std::function<void()> completeMethod) {
    // Yields first, so the completion never runs inside the call that asked for it.
    co_await eng::NextFrame{};
    if (eng::StoredSettings::GetInt("GDPRConsent", 0) == 1) {
        if (completeMethod) completeMethod();
        co_return;
    }
    eng::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings =
        eng::ConsentDebugSettings{eng::DebugGeography::EEA, {"TEST-DEVICE-HASHED-ID"}};
    // The answers may come after this object has gone, so the callbacks hold a Ref and test it
    // instead of using this.
    const eng::Ref<GDPRAndATT> self(this);
    eng::ConsentInformation::Update(parameters, [self](std::optional<eng::FormError> updateError) {
        if (!self) return;
        if (updateError) {
            // Nothing is stored on a failure, so the next start-up asks again.
            eng::Debug::LogError(updateError->ToString());
            return;
        }
        eng::ConsentForm::LoadAndShowConsentFormIfRequired([self](std::optional<eng::FormError> formError) {
            GDPRAndATT* g = self.Get();
            if (!g) return;
            if (formError) {
                eng::Debug::LogError(formError->ToString());
                return;
            }
            g->SetGDPRConsent(true);
        });
    });
}

void GDPRAndATT::SetGDPRConsent(bool accept) {
    eng::StoredSettings::SetInt("GDPRConsent", accept ? 1 : 0);
    OnGDPRConsentGiven();
}

void GDPRAndATT::OnGDPRConsentGiven() {
    eng::Debug::Log("GDPR Consent Provided");
    if (firstLoadOption != FirstLoadOption::GDPR) eng::Debug::Log("Done Consent");
    RunRoutine(DelayedAdsStart(1));
}

eng::Routine GDPRAndATT::DelayedAdsStart(float delaySeconds) {
    co_await eng::WaitSeconds(delaySeconds);
    // Tested after the wait because two starts can be waiting together. With flow control off and
    // consent stored, the 1 s start sets the flag and the 3 s start finds it set and ends.
    if (isInitializationDone) co_return;
    isInitializationDone = true;
    eng::Debug::Log("Initializing Advertiser...");
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get())
        ads->InitializeADS();
    else
        eng::Debug::LogError("GDPRAndATT: no AD_Wrapper is registered, so the ad stack could not start.");
}
