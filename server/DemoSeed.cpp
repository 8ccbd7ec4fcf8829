// SPDX-License-Identifier: MIT
#include "server/DemoSeed.h"

#include <vector>

#include "server/DemoPictures.h"

namespace jjserver {
namespace {

const std::vector<GameRow> DemoGames = {
    {0, "com.vexogames.skyhopper", "1600000101"},
    {0, "com.vexogames.tilerush", "1600000102"},
    {0, "com.vexogames.bubblepop", "1600000103"},
};

bool StorePicture(Database& db, const char* folder, const std::string& id, int w, int h, std::string& error) {
    std::string jpeg = MakeDemoJpeg(w, h, std::string(folder) + "/" + id);
    if (jpeg.empty()) {
        error = "the demo picture encoder failed";
        return false;
    }
    return db.PutImage(folder, id, jpeg, error);
}

} // namespace

bool SeedDemo(Database& db, const std::string& appPackage, std::string& error) {
    SettingsRecord settings;
    settings.packageName = appPackage;
    settings.adsVisibility = 1;
    settings.bigAd = DemoGames[0].packageName;
    settings.smallAd = DemoGames[1].packageName;
    std::string strip;
    for (const auto& game : DemoGames)
        strip += (strip.empty() ? "" : "|") + game.packageName;
    settings.moregamesAd = strip;
    settings.delayInAds = 30;
    if (!db.UpsertSettings(settings, error)) return false;

    for (const auto& game : DemoGames)
        if (!db.UpsertGame(game, error)) return false;

    RemoteConfigValues allOn = {{"BannerAd", true},   {"InterstitialAd", true},
                                {"RewardedAd", true}, {"RewardedInterstitialAd", true},
                                {"AppOpenAd", true},  {"MrecAd", true}};
    if (!db.ReplaceRemoteConfig(DefaultConfigPackage, allOn, error)) return false;

    if (!StorePicture(db, "bigadlandscape", settings.bigAd, 640, 360, error)) return false;
    if (!StorePicture(db, "bigadportrait", settings.bigAd, 360, 640, error)) return false;
    if (!StorePicture(db, "icons", settings.smallAd, 128, 128, error)) return false;
    for (const auto& game : DemoGames)
        if (!StorePicture(db, "moregames", game.packageName, 128, 128, error)) return false;
    return true;
}

} // namespace jjserver
