// SPDX-License-Identifier: MIT
#include "app/AppConfig.h"

#include "publisher/SettingShapes.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace app {

nlohmann::json DefaultConfig() {
    return {
        // identity
        {"packageId", "com.vexogames.joltjardare"},
        {"version", "1.0"},
        {"displayName", "Jolt Jar Dare"},
        {"dataFolder", ""}, // empty: the user's data folder (drive runs: a fresh temporary one)
        // store page prefix of the share text; the package id follows it
        {"storeLinkPrefix", "https://play.google.com/store/apps/details?id="},
        // ads: the app's AdMob identifiers (Android set active, iOS set kept for the other build)
        {"appId_Android", "ca-app-pub-0000000000000000~0000000000"},
        {"interstitialAd_ID_Android", "ca-app-pub-0000000000000000/0000000001"},
        {"_rewarded_interstitialAd_ID_Android", "ca-app-pub-0000000000000000/0000000002"},
        {"_rewarded_VideoAd_ID_Android", "ca-app-pub-0000000000000000/0000000003"},
        {"bannerAd_ID_Android", "ca-app-pub-0000000000000000/0000000004"},
        {"mrecAd_ID_Android", "ca-app-pub-0000000000000000/0000000005"},
        {"appOpenAd_ID_Android", "ca-app-pub-0000000000000000/0000000006"},
        {"appId_IOS", "ca-app-pub-0000000000000000~1000000000"},
        {"interstitialAd_ID_IOS", "ca-app-pub-0000000000000000/1000000001"},
        {"_rewarded_interstitialAd_ID_IOS", "ca-app-pub-0000000000000000/1000000002"},
        {"_rewarded_VideoAd_ID_IOS", "ca-app-pub-0000000000000000/1000000003"},
        {"bannerAd_ID_IOS", "ca-app-pub-0000000000000000/1000000004"},
        {"mrecAd_ID_IOS", "ca-app-pub-0000000000000000/1000000005"},
        {"appOpenAd_ID_IOS", "ca-app-pub-0000000000000000/1000000006"},
        // ads façade: load an app-open advert at initialisation; the on-screen status line
        {"showAppOpen", true},
        {"isTestMode", false},
        // the fake loading screen: fill time in game seconds, target fill, medium-rectangle position
        // (top, bottom, top_left, top_right, bottom_left, bottom_right, center), interstitial at the end
        {"fakeLoadingFillingTime", 5.0},
        {"fakeLoadingTargetFillValue", 1.0},
        {"fakeLoadingRectBannerPosition", "center"},
        {"fakeLoadingShowInterOnDisable", false},
        // remote ad switches: the values in force until the remote configuration arrives; in test mode
        // fetched values are not applied
        {"switchBannerAd", true},
        {"switchInterstitialAd", true},
        {"switchRewardedAd", true},
        {"switchRewardedInterstitialAd", true},
        {"switchAppOpenAd", true},
        {"switchMRECAd", true},
        {"switchIsTestMode", false},
        // consent flow: start the ad stack only after consent; the first step, "GDPR" or "ATT"
        {"use_AdsFlowControl", true},
        {"firstLoadOption", "GDPR"},
        // the cloud services (anonymous sign-in, remote configuration) of the publisher server
        {"remoteConfigUrl", "http://127.0.0.1:8787"},
        // publisher services: the settings service and the image host (the dev run's publisher-server)
        {"gameSettingsLink", "http://127.0.0.1:8787/vexo/mobile/"},
        {"imglink", "http://127.0.0.1:8787/mobilegames/datagames/imgads/"},
        {"tableName", "basicsettings"},
        // the settings record in force until the service answers (and when it cannot be reached)
        {"basicSettings",
         {{"sno", 0},
          {"adsVisibility", 1},
          {"packageName", "com.vexogames.joltjardare"},
          {"bigAd", "com.vexogames.skyhopper"},
          {"smallAd", "com.vexogames.tilerush"},
          {"featureAd", ""},
          {"exitAd", ""},
          {"moregamesAd", "com.vexogames.skyhopper|com.vexogames.tilerush|com.vexogames.bubblepop"},
          {"disableAdsVersions", ""},
          {"delayInAds", 30},
          {"adsNetworkPriority", 0}}},
        // put in front of the settings and games-table answers before they are read
        {"settingsJsonPrefix", "{\"basicSettings\":"},
        {"gamesJsonPrefix", "{\"gamesdata\":"},
        // the publisher's sites: the first whose siteName occurs in the package id gives the links below
        {"sitesData",
         nlohmann::json::array(
             {{{"siteName", "vexogames"},
               {"website", "https://www.vexogames.com/"},
               {"privacyPolicyUrl", "https://www.vexogames.com/privacy.html"},
               {"termsOfUseUrl", "https://www.vexogames.com/termsofuse.html"},
               {"urlPlayStoreAccount", "https://play.google.com/store/apps/dev?id=6045412345678901234"},
               {"urlAppStoreAccount", "https://apps.apple.com/developer/vexo-games/id1600000000"}}})},
        // the link slots before the sites are read; an empty Play account means the page of the developer id
        {"termsOfUseUrl", "https://www.vexogames.com/termsofuse.html"},
        {"privacyPolicyUrl", "https://www.vexogames.com/privacy.html"},
        {"urlAppStoreAccount", "https://apps.apple.com/developer/vexo-games/id1600000000"},
        {"urlPlayStoreAccount", ""},
        {"playStoreDeveloperName", "Vexo Games"},
        {"playStoreDeveloperId", "6045412345678901234"},
        {"youTubeChannelId", "UCvexoGames0000000000000"},
        {"youTubeChannelName", "VexoGames"},
        // request the banner again when a publisher overlay closes (once)
        {"loadBannerOnClose", false},
        // the menu's placement rules: [{"range":[lo,hi],"object":NAME,"pos":[x,y,z]}, ...]
        {"placementRules", nlohmann::json::array()},
        // the legacy manager: the levels after which the rate and share pop-ups may open, the wait before
        // them, the interstitial pacing (seconds) and the page switches (entry i on when it holds i + 1),
        // the two network rotations (0 off, 1 IronSource, 2 AdMob, 3 the third network)
        {"RatingPopInLevels", {2, 5}},
        {"SharingPopInLevels", {3, 6}},
        {"PopUpDelayTime", 1.0},
        {"AdDelay", 90},
        {"AdInPages", {1, 0, 0, 4, 0, 6}},
        {"RotationAdsList", {1, 2, 3}},
        {"RotationVideoAdsList", {1, 2, 3}},
        // 0 Driving, 1 Simulation, 2 Action, 3 Racing, 4 Casual, 5 Tapping, 6 Match3, 7 Other
        {"Game_Category", 4},
        // the waits before the interstitial of the level-complete, level-fail, pre-level-fail,
        // level-selection and upgrade pages
        {"LcAdDelay", 1.0},
        {"LfAdDelay", 1.0},
        {"PreLfAdDelay", 0.5},
        {"LsAdDelay", 0.5},
        {"UpgradeAdDelay", 0.5},
        // coins: the welcome gift, the coins-added pop-up's further video, the social follows
        {"WelcomeGiftReward", 1000},
        {"RewardToWatchAnotherVideo", 200},
        {"FBRewardCoins", 50},
        {"YoutubeRewardCoins", 50},
        {"TwitterRewardCoins", 50},
        {"InstagramRewardCoins", 50},
        // the legacy documents on the static file host (addressed, never fetched), the menu advert's
        // picture, and the link handed to the native share
        {"AllCommonUrl", "http://127.0.0.1:8787/legacy/allcomman.xml"},
        {"CategoryXmlFolderUrl", "http://127.0.0.1:8787/legacy/categoryxml/"},
        {"MenuAdImgLink", "http://127.0.0.1:8787/mobilegames/datagames/imgads/menuad.jpg"},
        {"ShareUrl", "https://vexo.page.link/joltjardare"},
        // the legacy manager's networks: the third network's name in its log lines and its identifiers,
        // the AdMob units and the IronSource app key
        {"ThirdNetworkName", "Unity"},
        {"ThirdNetworkGameID", "0000000"},
        {"ThirdNetworkPlacementID", "rewardedVideo"},
        {"AdmobAdUnitID", "ca-app-pub-0000000000000000/0000000007"},
        {"AdmobRewardID", "ca-app-pub-0000000000000000/0000000008"},
        {"IronSourceID", "00000000"},
        // the maker's social pages
        {"YoutubeChannelUrl", "https://www.youtube.com/channel/UC0000000000000000000000/feed"},
        {"TwitterProfileUrl", "https://twitter.com/vexogames"},
        {"FacebookPageUrl", "https://www.facebook.com/vexogames"},
        {"InstagramProfileUrl", "https://www.instagram.com/vexogames"},
        // the Play Games resources
        {"achievement_first_flip", "CgkI00000000EAIQAQ"},
        {"achievement_ten_flips", "CgkI00000000EAIQAg"},
        {"achievement_upright_streak", "CgkI00000000EAIQAw"},
        {"achievement_collector", "CgkI00000000EAIQBA"},
        {"achievement_high_flyer", "CgkI00000000EAIQBQ"},
        {"leaderboard_highscore", "CgkI00000000EAIQBg"},
    };
}

namespace {

eng::Result<void> NotEmpty(const nlohmann::json& v) {
    if (v.get<std::string>().empty()) return eng::Error{"must not be empty"};
    return {};
}

eng::Config::Check OneOf(std::vector<std::string> allowed) {
    return [allowed = std::move(allowed)](const nlohmann::json& v) -> eng::Result<void> {
        if (std::find(allowed.begin(), allowed.end(), v.get<std::string>()) != allowed.end()) return {};
        std::string list;
        for (const auto& a : allowed)
            list += (list.empty() ? "\"" : ", \"") + a + "\"";
        return eng::Error{"must be one of " + list};
    };
}

std::string NumberText(double d) {
    std::string t = std::to_string(d);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

eng::Config::Check Between(double lo, double hi) {
    return [lo, hi](const nlohmann::json& v) -> eng::Result<void> {
        const double x = v.get<double>();
        if (x >= lo && x <= hi) return {};
        return eng::Error{"must be between " + NumberText(lo) + " and " + NumberText(hi)};
    };
}

constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kDay = 24 * 60 * 60; // the longest wait that makes sense, in seconds

// A non-empty list of whole numbers from lo to hi.
eng::Config::Check ListBetween(double lo, double hi) {
    return [lo, hi](const nlohmann::json& v) -> eng::Result<void> {
        const eng::Error wrong{"must be a non-empty list of whole numbers between " + NumberText(lo) +
                               " and " + NumberText(hi)};
        if (!v.is_array() || v.empty()) return wrong;
        for (const auto& item : v)
            if (!item.is_number_integer() || item.get<double>() < lo || item.get<double>() > hi) return wrong;
        return {};
    };
}

bool HasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

eng::Result<void> NoControlCharacters(const nlohmann::json& v) {
    if (HasControlCharacters(v.get<std::string>())) return eng::Error{"must not hold control characters"};
    return {};
}

// http:// or https://, a host, then anything without spaces or control characters.
eng::Result<void> Address(const nlohmann::json& v) {
    const std::string url = v.get<std::string>();
    size_t rest = 0;
    if (url.starts_with("http://"))
        rest = 7;
    else if (url.starts_with("https://"))
        rest = 8;
    const bool hasHost =
        rest > 0 && rest < url.size() && std::string_view("/?#:@").find(url[rest]) == std::string_view::npos;
    if (!hasHost || HasControlCharacters(url) || url.find(' ') != std::string::npos)
        return eng::Error{"must be an http:// or https:// address"};
    return {};
}

eng::Config::Check EmptyOr(eng::Config::Check check) {
    return [check = std::move(check)](const nlohmann::json& v) -> eng::Result<void> {
        if (v.get<std::string>().empty()) return {};
        return check(v);
    };
}

// Every check in order; the first refusal is the answer.
eng::Config::Check AllOf(std::vector<eng::Config::Check> checks) {
    return [checks = std::move(checks)](const nlohmann::json& v) -> eng::Result<void> {
        for (const auto& check : checks)
            JJ_TRY(check(v));
        return {};
    };
}

// The default record's wait between adverts, the one number of it a publisher would set out of range.
eng::Result<void> SettingsRecordInRange(const nlohmann::json& v) {
    if (!v.is_object()) return {};
    if (auto delay = v.find("delayInAds"); delay != v.end() && delay->is_number())
        if (const double d = delay->get<double>(); !(d >= 0 && d <= kDay))
            return eng::Error{"must hold a delayInAds between 0 and " + NumberText(kDay)};
    return {};
}

} // namespace

void AddConfigChecks(eng::Config& config) {
    std::map<std::string, std::vector<eng::Config::Check>> checks;
    // By kind, from the built-in defaults: every whole number fits an int; every text is free of control
    // characters (a NUL in an id or address) but the JSON prefixes, which are JSON text; a text whose
    // default is an address must be one.
    for (auto it = config.All().begin(); it != config.All().end(); ++it) {
        const std::string& name = it.key();
        if (it->is_number_integer()) {
            checks[name].push_back(Between(std::numeric_limits<int>::min(), kIntMax));
        } else if (it->is_string() && !name.ends_with("JsonPrefix")) {
            const std::string value = it->get<std::string>();
            checks[name].push_back(value.starts_with("http://") || value.starts_with("https://")
                                       ? eng::Config::Check(Address)
                                       : eng::Config::Check(NoControlCharacters));
        }
        if (name.find("_ID_") != std::string::npos || name.starts_with("appId_"))
            checks[name].push_back(NotEmpty);
    }
    for (const char* name : {"packageId", "version", "displayName"})
        checks[name].push_back(NotEmpty);
    checks["urlPlayStoreAccount"].push_back(EmptyOr(Address));
    // Waits, in seconds: none negative, none beyond a day.
    for (const char* name : {"fakeLoadingFillingTime", "PopUpDelayTime", "AdDelay", "LcAdDelay", "LfAdDelay",
                             "PreLfAdDelay", "LsAdDelay", "UpgradeAdDelay"})
        checks[name].push_back(Between(0, kDay));
    // Coins paid: none negative.
    for (const char* name : {"WelcomeGiftReward", "RewardToWatchAnotherVideo", "FBRewardCoins",
                             "YoutubeRewardCoins", "TwitterRewardCoins", "InstagramRewardCoins"})
        checks[name].push_back(Between(0, kIntMax));
    checks["RatingPopInLevels"].push_back(ListBetween(1, kIntMax));
    checks["SharingPopInLevels"].push_back(ListBetween(1, kIntMax));
    checks["AdInPages"].push_back(ListBetween(0, kIntMax));
    checks["RotationAdsList"].push_back(ListBetween(0, 3));
    checks["RotationVideoAdsList"].push_back(ListBetween(0, 3));
    checks["Game_Category"].push_back(Between(0, 7));
    checks["basicSettings"].push_back(SettingsRecordInRange);
    checks["fakeLoadingTargetFillValue"].push_back(Between(0, 1));
    checks["fakeLoadingRectBannerPosition"].push_back(
        OneOf({"top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right", "center"}));
    checks["firstLoadOption"].push_back(OneOf({"GDPR", "ATT"}));
    checks["placementRules"].push_back(publisher::CheckPlacementRules);
    checks["sitesData"].push_back(publisher::CheckSitesData);
    for (auto& [name, list] : checks)
        config.SetCheck(name, list.size() == 1 ? std::move(list.front()) : AllOf(std::move(list)));
}

nlohmann::json ServiceAddressesAt(std::string_view origin) {
    constexpr std::string_view kShippedHost = "http://127.0.0.1:8787";
    while (origin.ends_with('/'))
        origin.remove_suffix(1);
    nlohmann::json moved = nlohmann::json::object();
    const nlohmann::json shipped = DefaultConfig();
    for (const auto& [name, value] : shipped.items()) {
        if (!value.is_string()) continue;
        const std::string& address = value.get_ref<const std::string&>();
        if (address == kShippedHost || address.starts_with(std::string(kShippedHost) + "/"))
            moved[name] = std::string(origin) + address.substr(kShippedHost.size());
    }
    return moved;
}

} // namespace app
