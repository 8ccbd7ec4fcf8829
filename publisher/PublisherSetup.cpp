// SPDX-License-Identifier: MIT
#include "publisher/PublisherSetup.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/ShareSheet.h"
#include "publisher/GoogleAdMobController.h"
#include "publisher/JsonXmlHelperCalls.h"
#include "publisher/PromotionUi.h"
#include "publisher/SettingShapes.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoGames.h"
#include "publisher/VexoInHouseAds.h"
#include "publisher/VexoMoreGames.h"
#include "publisher/VexoResAdjustor.h"
#include "publisher/VexoSettings.h"
#include "publisher/VexoShare.h"
#include "publisher/VexoUI.h"

#include <nlohmann/json.hpp>

namespace publisher {
namespace {
template <class T> eng::Component* FirstLive(eng::World& w) {
    auto all = w.FindComponents<T>(true);
    return all.empty() ? nullptr : all.front();
}

struct Building {
    explicit Building(eng::World& w) : world(w) { world.BeginBuild(); }
    ~Building() { world.EndBuild(); }
    eng::World& world;
};

template <class T> T* MakeKept(eng::World& w, const char* name, const eng::Config& cfg) {
    eng::SceneObject* o = w.CreateObject(name);
    T* c = o->AddComponent<T>();
    eng::ApplySettings(*c, cfg);
    w.KeepAcrossScenes(o);
    return c;
}

// Record and list settings are checked member by member here: a bad one is reported and left out, the rest
// of the installation runs on.
template <class T> bool ReadSetting(const eng::Config& cfg, const char* name, T& out) {
    if (eng::FromField(cfg.Value(name), out)) return true;
    eng::Log::Error(std::string("The setting '") + name +
                    "' holds members of the wrong type; its default is used.");
    return false;
}

// The placement rules of the menu: {"range":[lo,hi],"object":NAME,"pos":[x,y,z]}, objects by name.
std::vector<AspectData> PlacementRules(eng::World& w, const nlohmann::json& rules) {
    std::vector<AspectData> out;
    for (const nlohmann::json& r : rules) {
        if (eng::Result<void> rule = CheckPlacementRule(r); !rule) {
            eng::Log::Error("A placement rule " + rule.error().message + ": " + r.dump());
            continue;
        }
        AspectData rule;
        rule.range = {r["range"][0].get<float>(), r["range"][1].get<float>()};
        rule.objToPlace = w.FindAny(r["object"].get<std::string>());
        rule.pos = {r["pos"][0].get<float>(), r["pos"][1].get<float>(), r["pos"][2].get<float>()};
        if (!rule.objToPlace)
            eng::Log::Warning("Placement rule for '" + r["object"].get<std::string>() + "': no such object");
        out.push_back(rule);
    }
    return out;
}

// Where the strip sits: in the band the menu and the results screen keep free above the banner's room
// (y from -405 to -300 of their safe area).
constexpr eng::Vector2 kStripPosition{0, -352};

// Holds the scene-loaded subscription for the world's lifetime, and what the additions need to know of
// the scenes before.
class PublisherScenes : public eng::Service {
public:
    static constexpr eng::ServiceSlot kSlot{eng::FrameStage::None, 0};
    explicit PublisherScenes(eng::World& w)
        : loaded_(w.OnSceneLoaded([this, &w](const eng::Scene& s, eng::LoadSceneMode) {
              AddToScene(w, s);
              previous_ = s.name;
          })) {}

private:
    void AddToScene(eng::World& w, const eng::Scene& scene) {
        if (scene.name != "Menu" && scene.name != "LevelComplete") return;
        if (!VexoInHouseAds::instance(w)) return; // the publisher services are not running
        eng::SceneObject* safe = w.FindAny(scene.name == "Menu" ? "MenuSafeArea" : "ResultsSafeArea");
        BuildMoreGamesStrip(w, safe, kStripPosition);
        if (scene.name != "Menu") return;
        const eng::Config& cfg = w.Get<eng::AppService>().config;
        eng::SceneObject* o = w.CreateObject("VexoResAdjustor");
        o->AddComponent<VexoResAdjustor>()->listOfAspectData = PlacementRules(w, cfg.Value("placementRules"));
        // The publisher's big advert may greet the player back from the results screen, in the bridge's
        // rotation and pacing: that screen has just asked for a network interstitial.
        if (previous_ == "LevelComplete") VexoBridge::ShowBigAdInTurn();
    }

    eng::Subscription loaded_;
    std::string previous_;
};
} // namespace

void Register(eng::World& world) {
    world.Get<eng::ShareSheet>();
    world.Get<PublisherScenes>();
    auto& classes = world.classes();
    classes.Add<VexoSettings>(FirstLive<VexoSettings>);
    classes.Add<VexoBridge>(FirstLive<VexoBridge>);
    classes.Add<GoogleAdMobController>();
    classes.Add<VexoInHouseAds>();
    classes.Add<VexoGames>(FirstLive<VexoGames>);
    classes.Add<VexoMoreGames>(FirstLive<VexoMoreGames>);
    classes.Add<VexoUI>();
    classes.Add<VexoResAdjustor>(FirstLive<VexoResAdjustor>);
    classes.Add<VexoShare>();
    classes.Add<JsonXmlHelperCalls>();
}

void CreateProcessObjects(eng::World& w) {
    const eng::Config& cfg = w.Get<eng::AppService>().config;
    VexoBridge::urlPlayStore(w) = cfg.GetString("storeLinkPrefix");
    VexoBridge::developerName(w) = cfg.GetString("playStoreDeveloperName");
    VexoBridge::youTubeChannelId(w) = cfg.GetString("youTubeChannelId");
    VexoShare::youTubeSubUrl(w) = "https://www.youtube.com/c/" + cfg.GetString("youTubeChannelName");
    VexoGames::termsOfUseUrl(w) = cfg.GetString("termsOfUseUrl");
    VexoGames::privacyPolicyUrl(w) = cfg.GetString("privacyPolicyUrl");
    VexoGames::urlAppStoreAccount(w) = cfg.GetString("urlAppStoreAccount");
    const std::string playAccount = cfg.GetString("urlPlayStoreAccount");
    VexoGames::urlPlayStoreAccount(w) = playAccount.empty() ? "https://play.google.com/store/apps/dev?id=" +
                                                                  cfg.GetString("playStoreDeveloperId")
                                                            : playAccount;

    // Built together: every object exists, with its settings, before any wakes up. The settings listeners
    // are told in the order they are enabled: bridge, in-house adverts, ad switch controller.
    Building building(w);
    auto* settings = MakeKept<VexoSettings>(w, "VexoSettings", cfg);
    ReadSetting(cfg, "basicSettings", settings->basicGameSettings.basicSettings);
    MakeKept<VexoBridge>(w, "VexoBridge", cfg);
    MakeKept<VexoInHouseAds>(w, "VexoInHouseAds", cfg);
    MakeKept<GoogleAdMobController>(w, "VexoAdMobController", cfg);
    auto* games = MakeKept<VexoGames>(w, "VexoGames", cfg);
    ReadSetting(cfg, "sitesData", games->sitesBasicData.listOfSitesData);
    auto* ui = MakeKept<VexoUI>(w, "VexoUI", cfg);
    BuildPromotionUi(w, *ui);
    MakeKept<VexoShare>(w, "VexoShare", cfg);
}

} // namespace publisher
