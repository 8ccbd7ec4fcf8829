// SPDX-License-Identifier: MIT
#include "ads/AdsSetup.h"

#include "ads/AD_Wrapper.h"
#include "ads/FakeLoading.h"
#include "ads/GDPRAndATT.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/RemoteConfigHandler.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

namespace ads {
namespace {
// Builds the long-lived ads objects and registers their classes with the World. Each builder
// creates its objects, fills in the configuration and marks them to survive scene loads, inside a
// Building scope that holds back their start until the settings are in. CreateProcessObjects opens
// one such scope around the four builders, whose own scopes nest in it. Register only looks up
// services and adds classes; it creates none of the ads objects.
template <class T> eng::Component* FirstLive(eng::World& w) {
    auto all = w.FindComponents<T>(true);
    return all.empty() ? nullptr : all.front();
}

// Overlays drawn over every scene's UI.
constexpr int kFakeLoadingOrder = 900;
// Above the 900 of the loading screen, so the status line is not covered by it.
constexpr int kStatusOrder = 950;

// Objects of one builder go live together, once their settings are in.
struct Building {
    // Begin and end must pair up on each way out of a builder, exceptions included; tying them to
    // a scope ensures that, also when scopes nest.
    explicit Building(eng::World& w) : world(w) { world.BeginBuild(); }
    ~Building() { world.EndBuild(); }
    eng::World& world;
};
} // namespace

GoogleAdMobController_Single* CreateController(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::SceneObject* o = world.CreateObject("GoogleAdMobController");
    auto* c = o->AddComponent<GoogleAdMobController_Single>();
    eng::ApplySettings(*c, cfg);
    world.KeepAcrossScenes(o);
    return c;
}

RemoteConfigHandler* CreateSwitches(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::SceneObject* o = world.CreateObject("RemoteConfigHandler");
    auto* s = o->AddComponent<RemoteConfigHandler>();
    eng::ApplySettings(*s, cfg);
    world.KeepAcrossScenes(o);
    return s;
}

namespace {
eng::SceneObject* BuildFakeLoadingScreen(eng::World& world, const eng::Config& cfg) {
    eng::SceneObject* screen = eng::CreateUIObject(world, "FakeLoading", nullptr, {0, 0}, {540, 960});
    screen->FindComponent<eng::UiRect>()->sortingOrder = kFakeLoadingOrder;
    screen->AddComponent<eng::Panel>(eng::Color{0.08f, 0.09f, 0.12f, 1});
    eng::SceneObject* label = eng::CreateUIObject(world, "LoadingText", screen, {0, 120}, {400, 60});
    label->AddComponent<eng::Text>("Loading...", 40)->raycastTarget = false;
    eng::SceneObject* track = eng::CreateUIObject(world, "FillTrack", screen, {0, 40}, {400, 24});
    track->AddComponent<eng::Panel>(eng::Color{0.25f, 0.27f, 0.32f, 1})->raycastTarget = false;
    // Same place and size as the track, so the part not yet filled shows the track's colour.
    eng::SceneObject* fill = eng::CreateUIObject(world, "FillSlider", screen, {0, 40}, {400, 24});
    auto* image = fill->AddComponent<eng::Image>();
    image->color = eng::Color{0.98f, 0.76f, 0.18f, 1};
    image->fillAmount = 0;
    image->raycastTarget = false;

    auto* bar = screen->AddComponent<FakeLoading>();
    // FakeLoading moves the bar through this reference and accepts a missing one without an error,
    // so without this line the time would pass with the bar standing still.
    bar->fillSlider = image;
    eng::ApplySettings(*bar, cfg);
    // The position is not among the fields ApplySettings fills: it comes as text and has to be
    // parsed. An unknown text leaves the field at its default, Center.
    if (auto position = eng::ParseAdPosition(cfg.GetString("fakeLoadingRectBannerPosition"))) {
        bar->RectBannerPosition = *position;
    } else {
        eng::Log::Error(
            "fakeLoadingRectBannerPosition '" + cfg.GetString("fakeLoadingRectBannerPosition") +
            "' is not an ad position (top, bottom, top_left, top_right, bottom_left, bottom_right, "
            "center); the centre is used.");
    }
    // Hidden while the build is still open, so OnEnabled, which requests the medium rectangle,
    // does not run at start-up.
    screen->SetShown(false); // shown by AD_Wrapper.ShowFakeLoading
    world.KeepAcrossScenes(screen);
    return screen;
}
} // namespace

AD_Wrapper* CreateFacade(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    // The screen and the status line come first because the façade is given references to both.
    // Neither is a child of the façade's object, so each is marked to survive scene loads on its
    // own.
    eng::SceneObject* screen = BuildFakeLoadingScreen(world, cfg);
    eng::SceneObject* status =
        eng::CreateUIObject(world, "AdsStatus", nullptr, {0, 440}, {520, 40}, eng::Anchor::Top);
    status->FindComponent<eng::UiRect>()->sortingOrder = kStatusOrder;
    auto* statusText = status->AddComponent<eng::Text>("", 22);
    statusText->raycastTarget = false;
    world.KeepAcrossScenes(status);

    eng::SceneObject* o = world.CreateObject("AD_Wrapper");
    auto* w = o->AddComponent<AD_Wrapper>();
    eng::ApplySettings(*w, cfg);
    w->statusText = statusText;
    w->FakeLoading = screen;
    world.KeepAcrossScenes(o);
    return w;
}

GDPRAndATT* CreateConsentFlow(eng::World& world, const eng::Config& cfg) {
    Building building(world);
    eng::SceneObject* o = world.CreateObject("GDPRAndATT");
    auto* g = o->AddComponent<GDPRAndATT>();
    eng::ApplySettings(*g, cfg);
    const std::string option = cfg.GetString("firstLoadOption");
    // The match is exact: "att" in lower case is unknown, so it is logged and GDPR is used.
    if (option == "ATT") {
        g->firstLoadOption = GDPRAndATT::FirstLoadOption::ATT;
    } else {
        g->firstLoadOption = GDPRAndATT::FirstLoadOption::GDPR;
        if (option != "GDPR")
            eng::Log::Error("firstLoadOption '" + option +
                            "' is neither \"GDPR\" nor \"ATT\"; GDPR is used.");
    }
    world.KeepAcrossScenes(o);
    return g;
}

void Register(eng::World& world) {
    world.Get<eng::MainThreadDispatcher>();
    world.Get<eng::SimulatedAdNetwork>();
    world.Get<eng::ConsentPlatform>();
    world.Get<eng::FirebaseService>();
    world.Get<eng::CloudServices>();

    auto& classes = world.classes();
    classes.Add<AD_Wrapper>();
    classes.Add<GoogleAdMobController_Single>();
    classes.Add<RemoteConfigHandler>();
    // These two classes have no registered instance, so they are found by searching the World.
    classes.Add<GDPRAndATT>(FirstLive<GDPRAndATT>);
    classes.Add<FakeLoading>(FirstLive<FakeLoading>);
}

void CreateProcessObjects(eng::World& world) {
    const eng::Config& cfg = world.Get<eng::AppService>().config;
    // Done before the builders run, so the address and identity are in place when the ads objects
    // wake up.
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
