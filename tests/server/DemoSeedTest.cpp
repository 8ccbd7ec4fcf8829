// SPDX-License-Identifier: MIT
// The demo data, read the way the app reads it: through the engine's HTTP client and image decoder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "app/AppConfig.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageDecode.h"
#include "server/ServerFixture.h"
#include "support/ResultAssert.h"

namespace {

using jjtest::ServerTest;

// Starts a server that fills its own database with demo data and reads that data back as a game
// would, with the engine's HTTP client and image decoder over a real socket. The settings row
// comes first, because the pictures to fetch are named in it. Other tests look at the legacy
// advert, the list of games and the remote switches, and the last starts the server twice on one
// database. The engine client makes progress when polled, so its requests go through Wait before
// their answers are read.
class ServerDemoSeed : public ServerTest {
protected:
    // The package name is the tests' own, so finding its row shows that seeding follows
    // demoPackage and not a fixed name.
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.seedDemo = true;
        options.demoPackage = "com.test.seeded";
        return options;
    }

    // Polls the engine client until the request is done or ten seconds pass (a real socket).
    static void Wait(eng::HttpClient& http, const std::shared_ptr<eng::HttpRequest>& request) {
        // steady_clock, so a change of the system time can't shorten or stretch the wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A timeout ends Wait but not the calling test, which goes on to its own check of the
        // status.
        ASSERT_TRUE(request->IsDone()) << request->Url();
    }
};

TEST_P(ServerDemoSeed, EveryPictureTheDemoSettingsNameExistsAndDecodes) {
    eng::HttpClient http;
    std::string base = server->BaseUrl();
    auto settings = http.Post(base + "/vexo/mobile/db/getgamesettings.php",
                              {{"tablename", "basicsettings"}, {"packageName", "com.test.seeded"}});
    Wait(http, settings);
    ASSERT_EQ(settings->Status(), 200) << settings->Text();
    auto rows = nlohmann::json::parse(settings->Text());
    ASSERT_EQ(rows.size(), 1u);
    const auto& record = rows[0];
    EXPECT_NE(record["adsVisibility"], 0);
    ASSERT_FALSE(record["bigAd"].get<std::string>().empty());

    // One bigAd name stands for two pictures, a landscape and a portrait one, told apart by folder
    // alone.
    std::vector<std::pair<std::string, std::string>> pictures = {{"bigadlandscape", record["bigAd"]},
                                                                 {"bigadportrait", record["bigAd"]},
                                                                 {"icons", record["smallAd"]}};
    std::string strip = record["moregamesAd"];
    // Splits the strip at its bars. For "a|b", start 0 finds the bar at 1 and takes "a"; start 2
    // finds none, so min turns npos into the length 3 and "b" is taken; start 4 ends the loop.
    // Empty parts are skipped, and an empty strip adds nothing.
    for (size_t start = 0; start <= strip.size();) {
        size_t bar = std::min(strip.find('|', start), strip.size());
        if (bar > start) pictures.emplace_back("moregames", strip.substr(start, bar - start));
        start = bar + 1;
    }
    // Three pictures are listed above in any case, so this asks for at least two from the strip
    // and catches a loop that found none.
    ASSERT_GE(pictures.size(), 5u);

    for (const auto& [folder, id] : pictures) {
        auto picture = http.Get(base + "/mobilegames/datagames/imgads/" + folder + "/" + id + ".jpg");
        Wait(http, picture);
        ASSERT_EQ(picture->Status(), 200) << folder << "/" << id;
        auto image = eng::DecodeImage(picture->Bytes());
        ASSERT_TRUE(testsupport::Succeeded(image)) << folder << "/" << id;
        // Both big adverts share a name, so the shape shows that the two folders weren't mixed up.
        if (folder == "bigadlandscape") {
            EXPECT_GT(image->width, image->height);
        }
        if (folder == "bigadportrait") {
            EXPECT_LT(image->width, image->height);
        }
    }
}

// The legacy sample menu downloads its advert picture from the address the app ships with, at the top of
// the image host rather than in a folder.
TEST_P(ServerDemoSeed, TheLegacyMenuAdvertPictureIsAtTheAppsShippedAddress) {
    std::string address = app::ServiceAddressesAt(server->BaseUrl()).at("MenuAdImgLink");
    // Ties the app's address to the server's route: if either moves, the test stops here and not
    // at a puzzling 404.
    ASSERT_EQ(address, server->BaseUrl() + "/mobilegames/datagames/imgads/menuad.jpg");
    eng::HttpClient http;
    auto picture = http.Get(address);
    Wait(http, picture);
    ASSERT_EQ(picture->Status(), 200) << picture->Text();
    auto image = eng::DecodeImage(picture->Bytes());
    ASSERT_TRUE(testsupport::Succeeded(image));
    EXPECT_GT(image->width, image->height);
}

TEST_P(ServerDemoSeed, TheDemoGamesAndTheDefaultSwitchesAreThere) {
    auto games = PostForm("/vexo/mobile/db/getmoregames.php", {{"tablename", "gamesdata"}});
    ASSERT_TRUE(games);
    auto rows = Json(games);
    ASSERT_TRUE(rows.is_array());
    EXPECT_GE(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_FALSE(row["appStoreId"].get<std::string>().empty());

    // Remote config is asked for with a bearer token, and the anonymous sign-in is where a client
    // gets one.
    auto signIn = client->Post("/cloud/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(signIn);
    httplib::Headers bearer = {{"Authorization", "Bearer " + Json(signIn)["accessToken"].get<std::string>()}};
    auto config = client->Post("/cloud/remote-config", bearer, R"({"packageId":"com.test.seeded"})",
                               "application/json");
    ASSERT_TRUE(config);
    auto settings = Json(config)["configs"]["settings"];
    // Nothing in this test sets a switch, so the values come from what the server was seeded with.
    for (const char* key :
         {"BannerAd", "InterstitialAd", "RewardedAd", "RewardedInterstitialAd", "AppOpenAd", "MrecAd"})
        EXPECT_EQ(settings[key], true) << key;
}

// The second start meets the rows left by the first. Seeding must replace or keep them: three
// games, not six.
TEST_P(ServerDemoSeed, SeedingAgainKeepsOneRowPerKey) {
    auto options = Options();
    options.seedDemo = true;
    options.demoPackage = "com.test.seeded";
    options.dbPath = PersistentDatabase();
    StartServer(options);
    StartServer(options);
    auto games = PostForm("/vexo/mobile/db/getmoregames.php", {{"tablename", "gamesdata"}});
    ASSERT_TRUE(games);
    EXPECT_EQ(Json(games).size(), 3u);
}

JJ_ON_EVERY_STORE(ServerDemoSeed);

} // namespace
