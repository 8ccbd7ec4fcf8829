// SPDX-License-Identifier: MIT
// The more-games list, the site links, the games table and the icon strip.
#include "platform/ui/Button.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoGames.h"
#include "publisher/VexoMoreGames.h"

#include <mutex>

using nlohmann::json;

namespace {

TEST(MoreGamesList, PackageIdsAreSplitAtBarsSkippingEmptyItemsWithoutTrimming) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    // Only empty pieces are dropped: "com.a||com.b|" splits into "com.a", "", "com.b" and "", and
    // two ids remain. Spaces are kept, so " com.a " stays a different id from "com.a".
    const Case cases[] = {
        {"com.a|com.b", {"com.a", "com.b"}},
        {"com.a||com.b|", {"com.a", "com.b"}},
        {"|com.a", {"com.a"}},
        {"", {}},
        {"|||", {}},
        {" com.a | com.b", {" com.a ", " com.b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VexoInHouseAds::SplitMoreGames(c.text), c.ids) << c.text;
}

TEST(SiteData, TheFirstSiteWhoseNameOccursInThePackageIdIgnoringCaseIsChosen) {
    VexoSitesDataScriptable sites;
    // The order of the rows decides. The first id contains both "jolt" and "vexo", and the earlier
    // row wins. The empty name occurs in every id, so as the last row it catches whatever the
    // others left, and placed first it would hide them all.
    sites.listOfSitesData = {
        {"JOLT", "w1", "", "", "", ""}, {"vexo", "w2", "", "", "", ""}, {"", "w3", "", "", "", ""}};
    struct Case {
        const char* id;
        const char* website; // of the chosen site; "" for none
    };
    const Case cases[] = {
        {"com.vexogames.joltjardare", "w1"}, {"com.vexogames.other", "w2"}, {"org.else", "w3"}};
    for (const Case& c : cases)
        EXPECT_EQ(sites.GetSiteData(c.id)->website, c.website) << c.id;
    // Without the row that matches everything, an id that fits no site gives an empty result,
    // which callers must check before reading from it.
    sites.listOfSitesData.pop_back();
    EXPECT_FALSE(sites.GetSiteData("org.else"));
}

TEST(GamesList, TheAppStoreIdIsThatOfTheFirstRowWithExactlyThePackageId) {
    VexoGamesList list;
    // The third row repeats "com.a" with another id, to show that the search stops at the first
    // match.
    list.gamesdata = {{1, "com.a", "11"}, {2, "com.b", "22"}, {3, "com.a", "33"}};
    EXPECT_EQ(list.GetAppStoreId("com.a"), "11");
    // Case counts here, unlike in the search for a site; a miss gives an empty string.
    EXPECT_EQ(list.GetAppStoreId("com.B"), "");
    EXPECT_EQ(list.GetAppStoreId("com.c"), "");
}

class Catalogue : public pubtest::PublisherTest {};

TEST_F(Catalogue, TheMatchingSiteSetsTheLinksAndAnEmptyAppStoreAccountKeepsTheDefault) {
    json site = {{"siteName", "JoltJar"},           {"website", "https://site"},
                 {"privacyPolicyUrl", "https://p"}, {"termsOfUseUrl", "https://t"},
                 {"urlPlayStoreAccount", ""},       {"urlAppStoreAccount", ""}};
    // The site row is handed in with the start's settings, so the links don't depend on an answer
    // from a server.
    StartAt(sdktest::ClosedAddress(), {{"sitesData", json::array({site})}});
    Frames(2);
    EXPECT_EQ(VexoGames::privacyPolicyUrl(world()), "https://p");
    EXPECT_EQ(VexoGames::termsOfUseUrl(world()), "https://t");
    // The two store accounts differ: an empty Play Store address is taken over as it is, while an
    // empty App Store address leaves the built-in one in place.
    EXPECT_EQ(VexoGames::urlPlayStoreAccount(world()), "");
    EXPECT_EQ(VexoGames::urlAppStoreAccount(world()),
              "https://apps.apple.com/developer/vexo-games/id1600000000");
}

// The games table is told to listeners when it is one: an array of rows, or the "Not Found" text; a body
// that is one row, not a list of them, is no table and nobody hears of it.
TEST_F(Catalogue, TheGamesFetchTellsItsListenersOnlyOfAListOfRowsOrNotFound) {
    jjtest::LoopbackServer server;
    std::mutex bodyLock; // the body is read on the server's thread
    std::string body = "Not Found";
    server.http.Post("/vexo/mobile/db/getmoregames.php",
                     [&](const httplib::Request&, httplib::Response& res) {
                         std::lock_guard guard(bodyLock);
                         res.set_content(body, "application/json");
                     });
    server.Start();
    StartAt(server.Url(""));
    // The fetch made at the start has to be finished before the listener is added and the cases
    // begin, or its answer could be counted as that of the first case.
    ASSERT_TRUE(Pump([&] { return static_cast<bool>(VexoGames::gamesList(world())); }))
        << "the start's fetch";
    std::vector<std::string> heard;
    VexoGames::MoreGamesFetchNotifies(world()).Add(*ear.Get(), "Games",
                                                   [&heard](const std::string& m) { heard.push_back(m); });
    struct Case {
        const char* body;
        // Whether the listeners hear of this body. An empty array is still a list of rows, so it
        // is told; a single object is not, even though it looks like a valid row.
        bool told;
    } cases[] = {
        {R"([{"sno":1,"packageName":"com.a","appStoreId":"1"}])", true},
        {R"({"sno":2,"packageName":"com.b","appStoreId":"2"})", false},
        {"Not Found", true},
        {"[]", true},
    };
    for (const Case& c : cases) {
        {
            // The block ends the lock before the request goes out. Held any longer, it would stop
            // the server's thread from answering while the test waits for that answer.
            std::lock_guard guard(bodyLock);
            body = c.body;
        }
        // The wait below ends on either a call to the listener or the logged error, so traces of
        // the previous case must be gone first.
        heard.clear();
        eng::Log::TakeCaptured();
        ASSERT_TRUE(Call("VexoGames", "CallGetGameSettings", json::array({"gamesdata"}))["ok"].get<bool>());
        ASSERT_TRUE(Pump([&] {
            return !heard.empty() || Logged("not a list of rows", eng::LogLevel::Error);
        })) << c.body;
        // Some more frames give a second or late notice the chance to arrive, which would then
        // break the comparison.
        Frames(10);
        EXPECT_EQ(heard, c.told ? std::vector<std::string>{"Success"} : std::vector<std::string>{}) << c.body;
    }
}

// The dev setup end to end: the reference server's row names the adverts, its host serves the pictures, the
// menu's strip shows them and opens their store pages, the games table answers App Store ids.
TEST_F(Catalogue, TheReferenceServerFeedsTheStripTheBigAdvertAndTheGamesTable) {
    pubtest::DemoServer server;
    ASSERT_TRUE(server.started);
    // The settings must be on the server before the start, which fetches them.
    server.PutSettings(
        {{"packageName", "com.vexogames.joltjardare"},
         {"adsVisibility", 1},
         {"bigAd", "com.vexogames.skyhopper"},
         {"smallAd", "com.vexogames.tilerush"},
         {"moregamesAd", "com.vexogames.tilerush|com.vexogames.missing|com.vexogames.skyhopper"},
         {"delayInAds", 12}});
    StartAt(server.BaseUrl(), json::object(), std::string("Loading"));
    // Every picture read below, each its own download: they arrive in any order.
    ASSERT_TRUE(Pump([&] {
        // The size is checked first, so the indexes after it are valid. The second entry is left
        // out on purpose: its picture doesn't exist on the host, and waiting for it would never
        // succeed.
        const auto& list = inHouse().moregamesAdData;
        return list.size() == 3 && list[0]->sprite && list[2]->sprite && inHouse().bigAdData->sprite &&
               inHouse().bigAdDataPortrait->sprite && VexoGames::gamesList(world());
    }));
    Frames(10);
    EXPECT_EQ(ear->heard, std::vector<std::string>{"Success"});
    const auto& list = inHouse().moregamesAdData;
    EXPECT_EQ(list[0]->appId, "com.vexogames.tilerush");
    // The entry stays in the list without a picture, so the others keep the places they have in
    // the settings.
    EXPECT_FALSE(list[1]->sprite) << "no picture for it on the host";
    EXPECT_EQ(list[2]->sprite->pixels->width, 128);
    EXPECT_EQ(inHouse().bigAdData->sprite->pixels->width, 640);
    EXPECT_EQ(inHouse().bigAdDataPortrait->sprite->pixels->height, 640);
    EXPECT_EQ(inHouse().smallAdData->appId, "com.vexogames.tilerush");
    EXPECT_FLOAT_EQ(VexoBridge::delayInAds(world()), 12.0f);

    // The call goes to the object held in the gamesList field of VexoGames, not to a method of the
    // component itself.
    json id = Send({{"cmd", "call"},
                    {"component", "VexoGames"},
                    {"field", "gamesList"},
                    {"method", "GetAppStoreId"},
                    {"args", {"com.vexogames.tilerush"}}});
    EXPECT_EQ(id["result"], "1600000102") << id.dump();

    world().LoadSceneNow("Menu");
    Frames(2);
    json strip = Send({{"cmd", "inspect"}, {"component", "VexoMoreGames"}});
    // Three games are in the list, but the one without a picture gets no icon.
    EXPECT_EQ(strip["fields"]["icons"], 2) << strip.dump();
    // Reading the opened addresses also empties the record, so the next read holds only what the
    // icons open.
    Opened();
    // Each icon opens the store page of its game, in the settings' order.
    VexoMoreGames* shown = world().FindComponents<VexoMoreGames>().front();
    // The icons are clicked in the order of the panel's children, so the list compared below also
    // proves their order on screen.
    for (eng::Transform* icon : shown->scrollPanelParent->transform().children())
        icon->sceneObject().FindComponentInChildren<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.vexogames.tilerush",
                            "https://play.google.com/store/apps/details?id=com.vexogames.skyhopper"}));

    VexoBridge::ShowBigAd();
    Frames(1);
    EXPECT_TRUE(VexoBridge::IsBigAdVisible());
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "btnDownloadPortrait"}})["ok"].get<bool>());
    Frames(1);
    // Just one address: the big advert opens its own game, and the icons' addresses were taken by
    // the read before.
    EXPECT_EQ(Opened(), std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.vexogames.skyhopper"});
}

TEST_F(Catalogue, AStripOpenedWhileTwoOfFivePicturesHaveArrivedShowsTwoIconsAndNoneShowsNoCard) {
    StartAt(sdktest::ClosedAddress(), json::object(), std::string("Loading"));
    // The list is replaced by hand only after the start has reported, so that its own handling of
    // the settings comes first.
    ASSERT_TRUE(PumpUntilHeard());
    auto pixels = std::make_shared<eng::ImageRGBA>(eng::ImageRGBA{1, 1, {1, 2, 3, 255}});
    inHouse().moregamesAdData.clear();
    // Five entries without a picture: the list is not empty, and still there is nothing to show.
    for (int i = 0; i < 5; ++i)
        inHouse().moregamesAdData.push_back(std::make_shared<InHouseAdsData>());
    world().LoadSceneNow("Menu");
    Frames(2);
    // The strip's object exists in the scene but is hidden, so it is looked up and its flag is
    // read.
    EXPECT_FALSE(world().FindAny("MoreGamesStrip")->shownFlag()) << "no picture yet: no empty card";
    inHouse().moregamesAdData.clear();
    for (int i = 0; i < 5; ++i) {
        auto entry = std::make_shared<InHouseAdsData>();
        entry->appId = "com.game" + std::to_string(i);
        // The entries at 1 and 3 get a picture, so the gaps lie before, between and after them.
        if (i == 1 || i == 3) entry->sprite = eng::Sprite("moregames/" + entry->appId, pixels);
        inHouse().moregamesAdData.push_back(entry);
    }
    // Loading a scene makes a new strip, which reads the list as it is at that moment.
    world().LoadSceneNow("LevelComplete");
    Frames(2);
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"component", "VexoMoreGames"}})["fields"]["icons"], 2);
    EXPECT_TRUE(world().FindAny("MoreGamesStrip")->shownFlag());
    // Pictures arriving later show when the screen is made again.
    inHouse().moregamesAdData[0]->sprite = eng::Sprite("moregames/com.game0", pixels);
    world().LoadSceneNow("Menu");
    Frames(2);
    // Entries 0, 1 and 3 now have a picture.
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"component", "VexoMoreGames"}})["fields"]["icons"], 3);
}

} // namespace
