// SPDX-License-Identifier: MIT
#include "server/DemoSeed.h"

#include <vector>

#include "server/DemoPictures.h"

namespace jjserver {
namespace {

// Fills an empty or existing store with sample rows that refer to one another: the settings row
// names the games listed here, and each picture is stored under an id from that row or this list,
// or under the menu's own id. Each game has row number 0, which leaves the numbering to the store.
const std::vector<GameRow> DemoGames = {
    {0, "com.vexogames.skyhopper", "1600000101"},
    {0, "com.vexogames.tilerush", "1600000102"},
    {0, "com.vexogames.bubblepop", "1600000103"},
};

eng::Result<void> StorePicture(Database& db, const char* folder, const std::string& id, int w, int h) {
    // With an empty folder the id alone is the name. MakeDemoJpeg drops the text up to the first
    // slash, so both forms give one id the same colours.
    std::string jpeg = MakeDemoJpeg(w, h, *folder ? std::string(folder) + "/" + id : id);
    if (jpeg.empty()) return eng::Error{"the demo picture encoder failed"};
    return db.PutImage(folder, id, jpeg);
}

} // namespace

eng::Result<void> SeedDemo(Database& db, const std::string& appPackage) {
    SettingsRecord settings;
    settings.packageName = appPackage;
    settings.adsVisibility = 1;
    settings.bigAd = DemoGames[0].packageName;
    settings.smallAd = DemoGames[1].packageName;
    std::string strip;
    // Joins the package names with a bar between them and none at the ends: three games give
    // "a|b|c".
    for (const auto& game : DemoGames)
        strip += (strip.empty() ? "" : "|") + game.packageName;
    settings.moregamesAd = strip;
    settings.delayInAds = 30;
    JJ_TRY(db.UpsertSettings(settings));

    for (const auto& game : DemoGames)
        JJ_TRY(db.UpsertGame(game));

    RemoteConfigValues allOn = {{"BannerAd", true},   {"InterstitialAd", true},
                                {"RewardedAd", true}, {"RewardedInterstitialAd", true},
                                {"AppOpenAd", true},  {"MrecAd", true}};
    JJ_TRY(db.ReplaceRemoteConfig(DefaultConfigPackage, allOn));

    JJ_TRY(StorePicture(db, "bigadlandscape", settings.bigAd, 640, 360));
    JJ_TRY(StorePicture(db, "bigadportrait", settings.bigAd, 360, 640));
    JJ_TRY(StorePicture(db, "icons", settings.smallAd, 128, 128));
    for (const auto& game : DemoGames)
        JJ_TRY(StorePicture(db, "moregames", game.packageName, 128, 128));
    // The legacy sample menu's advert picture, which that menu asks for at the top of the host.
    JJ_TRY(StorePicture(db, "", "menuad", 640, 360));
    return {};
}

} // namespace jjserver
