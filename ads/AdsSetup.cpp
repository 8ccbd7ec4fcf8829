// SPDX-License-Identifier: MIT
#include "ads/AdsSetup.h"

#include "ads/AD_Wrapper.h"
#include "ads/FakeLoading.h"
#include "ads/GDPRAndATT.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/RemoteConfigHandler.h"
#include "platform/app/Application.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace ads {
namespace {
nlohmann::json NameOf(const eng::Component* c) {
    return c ? nlohmann::json(c->gameObject().name) : nlohmann::json(nullptr);
}

template <class T> eng::Component* FirstLive() {
    eng::World* w = eng::World::CurrentOrNull();
    if (!w) return nullptr;
    auto all = w->FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

// Overlays drawn over every scene's UI.
constexpr int kFakeLoadingOrder = 900;
constexpr int kStatusOrder = 950;

// Objects of one builder go live together, once their settings are in.
struct Building {
    explicit Building(eng::World& w) : world(w) { world.BeginBuild(); }
    ~Building() { world.EndBuild(); }
    eng::World& world;
};
} // namespace

GoogleAdMobController_Single* CreateController(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::GameObject* o = world.CreateObject("GoogleAdMobController");
    auto* c = o->AddComponent<GoogleAdMobController_Single>();
    c->appId_Android = cfg.GetString("appId_Android");
    c->interstitialAd_ID_Android = cfg.GetString("interstitialAd_ID_Android");
    c->_rewarded_interstitialAd_ID_Android = cfg.GetString("_rewarded_interstitialAd_ID_Android");
    c->_rewarded_VideoAd_ID_Android = cfg.GetString("_rewarded_VideoAd_ID_Android");
    c->bannerAd_ID_Android = cfg.GetString("bannerAd_ID_Android");
    c->mrecAd_ID_Android = cfg.GetString("mrecAd_ID_Android");
    c->appOpenAd_ID_Android = cfg.GetString("appOpenAd_ID_Android");
    c->appId_IOS = cfg.GetString("appId_IOS");
    c->interstitialAd_ID_IOS = cfg.GetString("interstitialAd_ID_IOS");
    c->_rewarded_interstitialAd_ID_IOS = cfg.GetString("_rewarded_interstitialAd_ID_IOS");
    c->_rewarded_VideoAd_ID_IOS = cfg.GetString("_rewarded_VideoAd_ID_IOS");
    c->bannerAd_ID_IOS = cfg.GetString("bannerAd_ID_IOS");
    c->mrecAd_ID_IOS = cfg.GetString("mrecAd_ID_IOS");
    c->appOpenAd_ID_IOS = cfg.GetString("appOpenAd_ID_IOS");
    world.DontDestroyOnLoad(o);
    return c;
}

RemoteConfigHandler* CreateSwitches(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::GameObject* o = world.CreateObject("RemoteConfigHandler");
    auto* s = o->AddComponent<RemoteConfigHandler>();
    s->BannerAd = cfg.GetBool("switchBannerAd");
    s->InterstitialAd = cfg.GetBool("switchInterstitialAd");
    s->RewardedAd = cfg.GetBool("switchRewardedAd");
    s->RewardedInterstitialAd = cfg.GetBool("switchRewardedInterstitialAd");
    s->AppOpenAd = cfg.GetBool("switchAppOpenAd");
    s->MRECAd = cfg.GetBool("switchMRECAd");
    s->isTestMode = cfg.GetBool("switchIsTestMode");
    world.DontDestroyOnLoad(o);
    return s;
}

namespace {
eng::GameObject* BuildFakeLoadingScreen(eng::World& world, const eng::Config& cfg) {
    eng::GameObject* screen = eng::CreateUIObject(world, "FakeLoading", nullptr, {0, 0}, {540, 960});
    screen->GetComponent<eng::RectTransform>()->sortingOrder = kFakeLoadingOrder;
    screen->AddComponent<eng::Panel>(eng::Color{0.08f, 0.09f, 0.12f, 1});
    eng::GameObject* label = eng::CreateUIObject(world, "LoadingText", screen, {0, 120}, {400, 60});
    label->AddComponent<eng::Text>("Loading...", 40)->raycastTarget = false;
    eng::GameObject* track = eng::CreateUIObject(world, "FillTrack", screen, {0, 40}, {400, 24});
    track->AddComponent<eng::Panel>(eng::Color{0.25f, 0.27f, 0.32f, 1})->raycastTarget = false;
    eng::GameObject* fill = eng::CreateUIObject(world, "FillSlider", screen, {0, 40}, {400, 24});
    auto* image = fill->AddComponent<eng::Image>();
    image->color = eng::Color{0.98f, 0.76f, 0.18f, 1};
    image->fillAmount = 0;
    image->raycastTarget = false;

    auto* bar = screen->AddComponent<FakeLoading>();
    bar->fillSlider = image;
    bar->fillingTime = cfg.GetFloat("fakeLoadingFillingTime");
    bar->targetFillValue = cfg.GetFloat("fakeLoadingTargetFillValue");
    bar->ShowInterOnDisable = cfg.GetBool("fakeLoadingShowInterOnDisable");
    if (auto position = eng::ParseAdPosition(cfg.GetString("fakeLoadingRectBannerPosition"))) {
        bar->RectBannerPosition = *position;
    } else {
        eng::Log::Error(
            "fakeLoadingRectBannerPosition '" + cfg.GetString("fakeLoadingRectBannerPosition") +
            "' is not an ad position (top, bottom, top_left, top_right, bottom_left, bottom_right, "
            "center); the centre is used.");
    }
    screen->SetActive(false); // shown by AD_Wrapper.ShowFakeLoading
    world.DontDestroyOnLoad(screen);
    return screen;
}
} // namespace

AD_Wrapper* CreateFacade(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::GameObject* screen = BuildFakeLoadingScreen(world, cfg);
    eng::GameObject* status =
        eng::CreateUIObject(world, "AdsStatus", nullptr, {0, 440}, {520, 40}, eng::Anchor::Top);
    status->GetComponent<eng::RectTransform>()->sortingOrder = kStatusOrder;
    auto* statusText = status->AddComponent<eng::Text>("", 22);
    statusText->raycastTarget = false;
    world.DontDestroyOnLoad(status);

    eng::GameObject* o = world.CreateObject("AD_Wrapper");
    auto* w = o->AddComponent<AD_Wrapper>();
    w->showAppOpen = cfg.GetBool("showAppOpen");
    w->isTestMode = cfg.GetBool("isTestMode");
    w->statusText = statusText;
    w->FakeLoading = screen;
    world.DontDestroyOnLoad(o);
    return w;
}

GDPRAndATT* CreateConsentFlow(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::GameObject* o = world.CreateObject("GDPRAndATT");
    auto* g = o->AddComponent<GDPRAndATT>();
    g->use_AdsFlowControl = cfg.GetBool("use_AdsFlowControl");
    const std::string option = cfg.GetString("firstLoadOption");
    if (option == "ATT") {
        g->firstLoadOption = GDPRAndATT::FirstLoadOption::ATT;
    } else {
        g->firstLoadOption = GDPRAndATT::FirstLoadOption::GDPR;
        if (option != "GDPR")
            eng::Log::Error("firstLoadOption '" + option +
                            "' is neither \"GDPR\" nor \"ATT\"; GDPR is used.");
    }
    world.DontDestroyOnLoad(o);
    return g;
}

void Register(eng::World& world) {
    world.Get<eng::MainThreadDispatcher>();
    world.Get<eng::SimulatedAdNetwork>();
    world.Get<eng::ConsentPlatform>();
    world.Get<eng::FirebaseService>();
    world.Get<eng::CloudServices>();

    eng::ClassRegistry::Add("AD_Wrapper",
                            {[] { return static_cast<eng::Component*>(AD_Wrapper::instance.Get()); },
                             [](nlohmann::json& s) { s["instance"] = NameOf(AD_Wrapper::instance.Get()); }});
    eng::ClassRegistry::Add(
        "GoogleAdMobController_Single",
        {[] { return static_cast<eng::Component*>(GoogleAdMobController_Single::instance.Get()); },
         [](nlohmann::json& s) { s["instance"] = NameOf(GoogleAdMobController_Single::instance.Get()); }});
    eng::ClassRegistry::Add(
        "RemoteConfigHandler",
        {[] { return static_cast<eng::Component*>(RemoteConfigHandler::Instance.Get()); },
         [](nlohmann::json& s) { s["Instance"] = NameOf(RemoteConfigHandler::Instance.Get()); }});
    eng::ClassRegistry::Add("GDPRAndATT", {FirstLive<GDPRAndATT>, {}});
    eng::ClassRegistry::Add("FakeLoading", {FirstLive<FakeLoading>, {}});
}

void CreateProcessObjects(eng::World& world) {
    const eng::Config& cfg = world.Get<eng::AppService>().config;
    world.Get<eng::CloudServices>().Configure(cfg.GetString("remoteConfigUrl"),
                                              world.Get<eng::AppService>().identifier);
    // Built together so that every object exists, with its settings, before any of them wakes up.
    Building building(world);
    CreateController(world, cfg);
    CreateSwitches(world, cfg);
    CreateFacade(world, cfg);
    CreateConsentFlow(world, cfg);
}

} // namespace ads
