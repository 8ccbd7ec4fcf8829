// SPDX-License-Identifier: MIT
#include "ads/AD_Wrapper.h"

#include "ads/FakeLoading.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/RemoteConfigHandler.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/MobileAds.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

// Stands between the game and the ad controller. Most show calls ask Gate for a controller pointer
// and take null as a refusal; calls that take an advert down go straight to Controller, so they
// also work offline. Start-up is a chain: InitializeADS, then OnAdsInitialized once the network
// answers, which requests the first adverts, then LoadFirebase when the app-open advert closes.
// The methods ending in ByName turn text arguments into typed calls.
void AD_Wrapper::OnCreated() {
    // The newest façade serves the callers; one registered before is destroyed.
    if (AD_Wrapper* old = instance().Get(); old && old != this) world().Destroy(&old->sceneObject());
    instance() = this;
}

void AD_Wrapper::OnDestroyed() {
    // A replaced façade may be destroyed after its successor has registered, so only the
    // registered one clears the slot.
    if (instance().Get() == this) instance() = nullptr;
}

GoogleAdMobController_Single* AD_Wrapper::Controller() const {
    GoogleAdMobController_Single* c = GoogleAdMobController_Single::instance().Get();
    if (!c)
        eng::Log::Error(
            "AD_Wrapper: no GoogleAdMobController_Single is registered, so the advert request was "
            "dropped. Create the controller with the façade at start-up.");
    return c;
}

// The switch is passed as a pointer to a bool member, so one method serves each format and reads
// the value at the moment of the request. A switch that is off refuses without a log line; a
// missing handler or controller logs an error.
GoogleAdMobController_Single* AD_Wrapper::Gate(bool RemoteConfigHandler::*formatSwitch) const {
    // Offline comes first: an offline request touches nothing else.
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) return nullptr;
    RemoteConfigHandler* switches = RemoteConfigHandler::Instance().Get();
    if (!switches) {
        eng::Log::Error(
            "AD_Wrapper: no RemoteConfigHandler is registered, so the advert request was dropped. "
            "Create the switches with the façade at start-up.");
        return nullptr;
    }
    if (!(switches->*formatSwitch)) return nullptr;
    return Controller();
}

void AD_Wrapper::InitializeADS() {
    GoogleAdMobController_Single* c = Controller();
    if (!c) return;
    c->InitializeAds([self = eng::Ref<AD_Wrapper>(this)] {
        // A façade replaced meanwhile hands the completion to the one that serves now.
        AD_Wrapper* w = self.Get() ? self.Get() : instance().Get();
        if (w) w->OnAdsInitialized();
    });
}

void AD_Wrapper::OnAdsInitialized() {
    adsInitialized = true;
    // Set before the loads below are requested, so the events of those adverts already arrive on
    // the main thread.
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    GoogleAdMobController_Single* c = Controller();
    if (!c) return;
    if (showAppOpen)
        c->RequestAndLoadAppOpen([self = eng::Ref<AD_Wrapper>(this)] {
            // Like the initialisation answer: a façade replaced meanwhile hands it to the one serving now.
            AD_Wrapper* w = instance().Get() ? instance().Get() : self.Get();
            if (w) w->LoadFirebase();
        });
    c->Request_Interstitials();
    c->Request_RewardedAds();
}

void AD_Wrapper::LoadFirebase() {
    eng::FirebaseApp::CheckAndFixDependenciesAsync([](eng::DependencyStatus status) {
        if (status == eng::DependencyStatus::Available)
            eng::Debug::Log("Firebase Initialized");
        else
            eng::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                 eng::DependencyStatusName(status));
    });
    // On a first run nothing is stored and the default 0 is read, so the event is logged once;
    // afterwards the mark is 1.
    if (eng::StoredSettings::GetInt("FirstTimeUser", 0) == 0) {
        eng::FirebaseAnalytics::LogEvent("App_First_Install");
        eng::StoredSettings::SetInt("FirstTimeUser", 1);
    }
}

void AD_Wrapper::ShowInterstitial() {
    GoogleAdMobController_Single* c = Gate(&RemoteConfigHandler::InterstitialAd);
    if (!c) return;
    // Counts requests that passed the gate, whether or not an advert was ready.
    // Interstitial_LowEnd reads this number, so moving the line changes which of its calls go
    // through.
    ++interstitialCallCount;
    eng::Debug::Log("Interstitial Call Count: " + std::to_string(interstitialCallCount));
    c->ShowInterstitial();
}

// Reads the count that ShowInterstitial keeps and does not advance it. With 4 or 5 counted the
// remainder is 1 or 2 and the call is skipped; with 3 or 6 it is 0 and the call goes on.
void AD_Wrapper::Interstitial_LowEnd() {
    if (interstitialCallCount % 3 != 0) {
        eng::Debug::Log("Skipped Interstitial");
        return;
    }
    if (GoogleAdMobController_Single* c = Controller()) c->ShowInterstitial();
}

void AD_Wrapper::ShowBanner(eng::AdPosition position, eng::AdSize size) {
    if (auto* c = Gate(&RemoteConfigHandler::BannerAd)) c->RequestAndShowBannerAd(position, size);
}

void AD_Wrapper::HideBanner() {
    // Gives the view up altogether, unlike HideMREC, which keeps its view.
    if (auto* c = Controller()) c->DestroyBannerAd();
}

void AD_Wrapper::ShowAppOpen() {
    if (auto* c = Gate(&RemoteConfigHandler::AppOpenAd)) c->ShowAppOpen();
}

void AD_Wrapper::ShowRewarded(std::function<void()> actionOnCompleted) {
    // A refusal drops the callback uncalled. The lambda tests for an empty function, since calling
    // one would throw std::bad_function_call.
    if (auto* c = Gate(&RemoteConfigHandler::RewardedAd))
        c->ShowRewarded([action = std::move(actionOnCompleted)] {
            if (action) action();
        });
}

void AD_Wrapper::ShowRewardedInterstitial(std::function<void()> actionOnCompleted) {
    if (auto* c = Gate(&RemoteConfigHandler::RewardedInterstitialAd))
        c->ShowRewardedInterstitial([action = std::move(actionOnCompleted)] {
            if (action) action();
        });
}

void AD_Wrapper::ShowMREC(eng::AdPosition position) {
    if (auto* c = Gate(&RemoteConfigHandler::MRECAd)) c->RequestAndShowMRECAd(position);
}

void AD_Wrapper::HideMREC() {
    if (auto* c = Controller()) c->HideMREC();
}

void AD_Wrapper::DestryMREC() {
    if (auto* c = Controller()) c->DestroyMRECAd();
}

void AD_Wrapper::ShowFakeLoading(bool InterShow) {
    // The field FakeLoading hides the class of the same name here, hence the leading :: on the
    // type below.
    eng::SceneObject* screen = FakeLoading.Get();
    ::FakeLoading* bar = screen ? screen->FindComponent<::FakeLoading>() : nullptr;
    if (!bar) {
        eng::Log::Error("AD_Wrapper: FakeLoading is not set to an object with a FakeLoading component; "
                        "the fake loading screen was not shown.");
        return;
    }
    // Activation starts the fill; the flag is read only when the fill completes.
    screen->SetShown(true);
    bar->ShowInterOnDisable = InterShow;
}

void AD_Wrapper::ShowStatus(const std::string& status) {
    if (!isTestMode) return;
    if (eng::Text* t = statusText.Get()) t->text = status;
}

namespace {
// Texts accepted for the position and size of ShowBanner and ShowMREC called by name.
std::optional<eng::AdPosition> PositionArg(std::span<const eng::Arg> args, size_t i) {
    // A missing argument means the bottom; one that is present but not a known position gives
    // nullopt, and the caller refuses.
    if (args.size() <= i) return eng::AdPosition::Bottom;
    const auto* text = std::get_if<std::string>(&args[i]);
    return text ? eng::ParseAdPosition(*text) : std::nullopt;
}
} // namespace

// All arguments are checked before ShowBanner runs, so a refused call changes nothing. ("top",
// "mrec") gives a medium rectangle at the top; ("top", "large") returns false. True means the
// arguments were understood, not that an advert appeared, since the gate may still refuse.
bool AD_Wrapper::ShowBannerByName(std::span<const eng::Arg> args) {
    auto position = PositionArg(args, 0);
    eng::AdSize size = eng::AdSize::Banner;
    if (args.size() > 1) {
        const auto* text = std::get_if<std::string>(&args[1]);
        if (!text || (*text != "banner" && *text != "mrec")) return false;
        if (*text == "mrec") size = eng::AdSize::MediumRectangle;
    }
    if (!position || args.size() > 2) return false;
    ShowBanner(*position, size);
    return true;
}

bool AD_Wrapper::ShowRewardedInterstitialByName(std::span<const eng::Arg> args) {
    if (!args.empty()) return false;
    ShowRewardedInterstitial({});
    return true;
}

bool AD_Wrapper::ShowMRECByName(std::span<const eng::Arg> args) {
    auto position = PositionArg(args, 0);
    if (!position || args.size() > 1) return false;
    ShowMREC(*position);
    return true;
}
