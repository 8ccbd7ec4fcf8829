// SPDX-License-Identifier: MIT
// The in-house picture download called by name: into an entry the component holds, which inspection then
// shows, or into a new one; the handed callback runs when the download has ended.
#include "platform/net/ImageEncode.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoInHouseAds.h"
#include "publisher/VexoUI.h"

using nlohmann::json;

namespace {

class InHouseDownloadByName : public pubtest::PublisherTest {
protected:
    jjtest::LoopbackServer server;
    int Runs(const json& called) {
        return Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())].get<int>();
    }
    json Entry(const std::string& field) {
        return Send({{"cmd", "inspect"}, {"component", "VexoInHouseAds"}})["fields"][field];
    }
};

TEST_F(InHouseDownloadByName, APictureLandsInTheNamedEntryAndAMissingOneClearsItWithAToast) {
    server.http.Get("/mobilegames/datagames/imgads/icons/com.here.jpg",
                    [](const httplib::Request&, httplib::Response& res) {
                        const std::vector<uint8_t> pixels(4 * 4 * 3, 90);
                        const std::vector<uint8_t> jpeg = eng::EncodeJpeg(4, 4, 3, pixels, 90);
                        res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
                    });
    server.Start();
    StartAt(server.Url(""));
    Send({{"cmd", "advance"}, {"seconds", 1}});

    for (const char* method : {"LoadImage", "LoadPic"}) {
        const json loaded = Call("VexoInHouseAds", method, {"smallAdData", "icons", "com.here"});
        ASSERT_TRUE(loaded["ok"].get<bool>()) << method << " " << loaded;
        Send({{"cmd", "advance"}, {"seconds", 1}});
        EXPECT_EQ(Runs(loaded), 1) << method;
        EXPECT_EQ(Entry("smallAdData")["sprite"], "icons/com.here") << method;

        // With a callback a failed download clears the entry's picture and shows the toast.
        const json missing = Call("VexoInHouseAds", method, {"smallAdData", "icons", "com.gone"});
        ASSERT_TRUE(missing["ok"].get<bool>()) << method << " " << missing;
        Send({{"cmd", "advance"}, {"seconds", 1}});
        EXPECT_EQ(Runs(missing), 1) << method;
        EXPECT_EQ(Entry("smallAdData")["sprite"], nullptr) << method;
        ASSERT_TRUE(VexoUI::instance(world()) && VexoUI::instance(world())->textToastMsg);
        EXPECT_EQ(VexoUI::instance(world())->textToastMsg->text, "Image not found for \ncom.gone") << method;
    }
    // Names that reach no entry, and a new entry read from a record.
    for (const json& data :
         {json("moregamesAdData/99"), json("moregamesAdData/"), json("bigAd"), json({{"appId", 3}})})
        EXPECT_FALSE(Call("VexoInHouseAds", "LoadImage", {data, "icons", "com.here"})["ok"].get<bool>())
            << data;
    const json fresh = Call("VexoInHouseAds", "LoadImage", {{{"appId", "com.here"}}, "icons", "com.here"});
    ASSERT_TRUE(fresh["ok"].get<bool>()) << fresh;
    Send({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(Runs(fresh), 1);
}

} // namespace
