// SPDX-License-Identifier: MIT
// The common and menu-advert document layouts, the menu-advert picture loader, its progress display and
// its close button.
#include "LegacyFixture.h"
#include "legacy/ImageLoader.h"
#include "legacy/XMLReader.h"
#include "platform/app/Services.h"
#include "platform/input/InputService.h"
#include "platform/net/LoopbackServer.h"
#include "platform/ui/Gui.h"

#include <condition_variable>
#include <memory>
#include <mutex>

using legacytest::LegacyTest;

namespace {
// Checks how the two XML documents are read and how the menu-advert loader shows its progress, its
// close button and its choice to load or not. The reader tests hand a parsed document to a reader
// on a bare object and then call the reading method; the outcome is seen in MoreGamesNode and in
// the log. The loader tests connect the bar and the text by hand and run frames, since the display
// is refreshed there. Parse fails the test on malformed text but still returns the document, so
// callers never get null from it.
std::shared_ptr<eng::XmlDocument> Parse(const std::string& text) {
    auto doc = std::make_shared<eng::XmlDocument>();
    EXPECT_TRUE(doc->Parse(text)) << text;
    return doc;
}

// A document with all the parts the reading asks for; its lists include doubled and trailing
// separators, which are valid input.
const char* kCommon = R"(<settings>
  <PopUpLvls RateInLvls="2_5" ShareInLvls="3__6_"/>
  <Coins RateCoins="50" ShareCoins="20"/>
  <AdType RotationType="1_2_3" RotationRewardType="3_1"/>
  <Desc>Rate us</Desc>
  <shareLink>x</shareLink>
  <AdIn pages="1_0_0_4_0_6"/>
  <moregames><game id="a"/></moregames>
</settings>)";
} // namespace

TEST(XMLReaderLists, EmptyPiecesStayInTheList) {
    using V = std::vector<std::string>;
    EXPECT_EQ(XMLReader::SplitList("1_2_3"), (V{"1", "2", "3"}));
    // There is one piece more than there are separators: three underscores give four pieces, two
    // of them empty. By the same rule an empty text gives one empty piece, not an empty list.
    EXPECT_EQ(XMLReader::SplitList("3__6_"), (V{"3", "", "6", ""}));
    EXPECT_EQ(XMLReader::SplitList("7"), (V{"7"}));
    EXPECT_EQ(XMLReader::SplitList(""), (V{""}));
}

TEST_F(LegacyTest, TheCommonDocumentReadsThroughToItsMoreGamesNode) {
    auto* reader = world().CreateObject("R")->AddComponent<XMLReader>();
    reader->SetMainDocument(Parse(kCommon));
    reader->ReadAllCommonXmlData();
    // The reading announces itself at error level even when all goes well, so an error line alone
    // does not mean that it failed.
    EXPECT_TRUE(Logged("---------- ReadingXmlData ------------", eng::LogLevel::Error));
    // The reading sets this node only after passing the parts before it, so a set node shows that
    // it went through; the check is fatal because the name is read from it next.
    ASSERT_TRUE(reader->MoreGamesNode);
    EXPECT_EQ(reader->MoreGamesNode.Name(), "moregames");
}

TEST_F(LegacyTest, AMissingPartStopsTheReadingWithALineThatNamesIt) {
    struct Case {
        const char* document;
        const char* line; // nullptr: reads through without an error
    };
    // The reading stops at the first part it misses: the third row lacks nearly everything, yet
    // the line names ShareInLvls. The first row shows that a missing moregames element is no error
    // and just leaves the node unset.
    const Case cases[] = {
        {"<s><PopUpLvls RateInLvls='1' ShareInLvls='2'/><Coins RateCoins='1' ShareCoins='2'/>"
         "<AdType RotationType='1' RotationRewardType='2'/><Desc/><shareLink/><AdIn pages='1'/></s>",
         nullptr},
        {"<s><PopUpLvls RateInLvls='1' ShareInLvls='2'/><Coins RateCoins='1' ShareCoins='2'/>"
         "<AdType RotationType='1' RotationRewardType='2'/><shareLink/><moregames/></s>",
         "no <Desc> element"},
        {"<s><PopUpLvls RateInLvls='1'/></s>", "<PopUpLvls> has no ShareInLvls attribute"},
        {"<s/>", "no <PopUpLvls> element"},
        {"<s><PopUpLvls RateInLvls='1' ShareInLvls='2'/><Coins RateCoins='1' ShareCoins='2'/>"
         "<AdType RotationType='1' RotationRewardType='2'/><Desc/><shareLink/><AdIn/><moregames/></s>",
         "<AdIn> has no pages attribute"},
    };
    auto* reader = world().CreateObject("R")->AddComponent<XMLReader>();
    for (const Case& c : cases) {
        // The log is searched as a whole, so a line left by an earlier row could satisfy this one.
        ClearLog();
        reader->SetMainDocument(Parse(c.document));
        reader->ReadAllCommonXmlData();
        EXPECT_FALSE(reader->MoreGamesNode) << c.document;
        if (c.line)
            EXPECT_TRUE(Logged(c.line, eng::LogLevel::Error)) << c.document;
        else
            EXPECT_EQ(CountLogged("---------- ReadingXmlData ------------"), 1);
    }
    ClearLog();
    reader->SetMainDocument(nullptr);
    reader->ReadAllCommonXmlData();
    EXPECT_TRUE(Logged("MainNode is not set", eng::LogLevel::Error));
}

TEST_F(LegacyTest, HugeListsReadWithoutHarm) {
    // 100000 repeats end in a separator, so each of the two long lists has 100001 pieces, the last
    // one empty. The attributes left empty are present all the same, and only absent ones stop the
    // reading.
    std::string pages;
    for (int i = 0; i < 100000; ++i)
        pages += "1_";
    auto* reader = world().CreateObject("R")->AddComponent<XMLReader>();
    reader->SetMainDocument(
        Parse("<s><PopUpLvls RateInLvls='" + pages +
              "' ShareInLvls='_'/><Coins RateCoins='' "
              "ShareCoins=''/><AdType RotationType='' RotationRewardType=''/><Desc/><shareLink/>"
              "<AdIn pages='" +
              pages + "'/><moregames/></s>"));
    reader->ReadAllCommonXmlData();
    EXPECT_TRUE(reader->MoreGamesNode);
}

TEST_F(LegacyTest, TheMenuAdvertEntryIsFoundByPackageIdOrFallsBackToCommon) {
    auto* reader = world().CreateObject("R")->AddComponent<XMLReader>();
    reader->ReadMenuAdXmlData();
    EXPECT_TRUE(Logged("MainMenuAdNode is not set", eng::LogLevel::Error));
    // The entry is an element named after the application's own package id; here both it and the
    // common one exist, and the own one has to win.
    reader->SetMenuAdDocument(Parse("<ads><" + eng::Application::identifier() + "/><common/></ads>"));
    reader->ReadMenuAdXmlData();
    EXPECT_TRUE(Logged("---------- found"));
    EXPECT_FALSE(Logged("not found"));
    // The log need not be cleared here, as the check above has shown that it holds no "not found"
    // line yet.
    reader->SetMenuAdDocument(Parse("<ads><com.other.app/><common/></ads>"));
    reader->ReadMenuAdXmlData();
    EXPECT_TRUE(Logged("not found"));
}

TEST_F(LegacyTest, TheProgressDisplayShowsWholePercentages) {
    auto* o = world().CreateObject("Loader");
    auto* loader = o->AddComponent<ImageLoader>();
    auto* fill = world().CreateObject("Fill")->AddComponent<eng::Image>();
    auto* status = world().CreateObject("Status")->AddComponent<eng::Text>();
    loader->fillBar = fill;
    loader->ProgressStatus = status;
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    // The expected values fit a factor of 1.15 with a limit of 1: 0.5 gives 0.575, and 0.87 gives
    // 1.0005, shown as a full bar. The text cuts 57.5 to 57 and does not round it.
    for (const Case& c : {Case{0.87f, "100%", 1.0f}, Case{0.5f, "57%", 0.575f}, Case{0.0f, "0%", 0.0f}}) {
        float progress = c.progress;
        // The source refers to this row's local value, so the frame that reads it has to run
        // before the row ends.
        loader->AsyncOperationObj = [&progress] { return progress; };
        Frames(1);
        EXPECT_EQ(status->text, c.text) << c.progress;
        EXPECT_NEAR(fill->fillAmount, c.fill, 1e-5) << c.progress;
        EXPECT_NEAR(loader->progressBarLocalScale.x, c.fill, 1e-5);
    }
    EXPECT_TRUE(Logged("---- loading progres status::0.5"));
}

TEST_F(LegacyTest, TheMenuAdvertsDownloadShowsHowFarItHasComeAndAFailureAsOne) {
    // These three are declared before the server because its handler uses them: locals are
    // destroyed in reverse order, so the server goes first.
    std::mutex lock;
    std::condition_variable go;
    bool release = false;
    jjtest::LoopbackServer server;
    server.http.Get("/menuad.jpg", [&](const httplib::Request&, httplib::Response& res) {
        // Announces 1000 bytes and sends them in two parts: 250 at once, then 750 after the test
        // has seen the first part on the display.
        res.set_content_provider(1000, "image/jpeg", [&](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) {
                std::unique_lock guard(lock);
                // The wait has a limit, so a test that fails before the release does not hold the
                // server's thread for good.
                go.wait_for(guard, std::chrono::seconds(5), [&] { return release; });
            }
            const std::string part(offset == 0 ? 250 : 750, 'p');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    server.http.Get("/missing.jpg",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
    world().Get<eng::HttpService>().KeepInStepWithNetwork(true);
    auto* loader = world().CreateObject("Loader")->AddComponent<ImageLoader>();
    auto* fill = world().CreateObject("Fill")->AddComponent<eng::Image>();
    auto* status = world().CreateObject("Status")->AddComponent<eng::Text>();
    loader->fillBar = fill;
    loader->ProgressStatus = status;
    Frames(1);
    loader->loadImageForMenuAd("1", server.Url("/menuad.jpg"));
    // The download runs beside the frames, so the test steps until the text arrives, with 600
    // frames as the limit. 250 of 1000 bytes read as 25%, without the 1.15 of the other progress
    // source.
    for (int i = 0; i < 600 && status->text != "25%"; ++i)
        Frames(1);
    EXPECT_EQ(status->text, "25%") << "a quarter of the announced length is in";
    EXPECT_NEAR(fill->fillAmount, 0.25f, 1e-5);
    {
        // The flag changes under the lock, so the handler cannot check it, miss the change and
        // then sleep through the notification.
        std::lock_guard guard(lock);
        release = true;
    }
    go.notify_all();
    for (int i = 0; i < 600 && status->text != "100%"; ++i)
        Frames(1);
    EXPECT_EQ(status->text, "100%");

    // The same loader goes on from a full bar, so the failure has to replace the text and bring
    // the fill back to 0.
    loader->loadImageForMenuAd("1", server.Url("/missing.jpg"));
    for (int i = 0; i < 600 && status->text != "Failed"; ++i)
        Frames(1);
    EXPECT_EQ(status->text, "Failed");
    EXPECT_EQ(fill->fillAmount, 0.0f);
    world_.reset(); // its connections close before the server stops
}

TEST_F(LegacyTest, TheCloseButtonSitsInTheTopCornerAFifteenthOfTheWidthSquare) {
    world().Get<eng::InputService>().SetScreenSize(1080, 1920);
    auto* loader = world().CreateObject("Loader")->AddComponent<ImageLoader>();
    // With a background set, the loader draws its button; without one it warns about the missing
    // image.
    loader->closeBtn.normal.background = eng::Sprite("close");
    loader->menuImg = world().CreateObject("menuImg");
    for (bool left : {false, true}) {
        loader->closeButtonIsLeftSide = left;
        Frames(1);
        const auto& drawn = eng::ImmediateGui::DrawnButtons();
        ASSERT_EQ(drawn.size(), 1u);
        // The offset from the edge is 1080 / 12 = 90: on the left x is 90, on the right 1080 - 90
        // = 990. The side is 1080 / 15 = 72.
        EXPECT_EQ(drawn[0].rect, (eng::Rect{left ? 90.0f : 990.0f, 10, 72, 72}));
    }
    ASSERT_TRUE(eng::ImmediateGui::ClickByIndex(0));
    // The click takes effect in the frames that follow: the picture object is gone, the loader is
    // disabled and no button is drawn any more.
    Frames(2);
    EXPECT_FALSE(loader->menuImg);
    EXPECT_FALSE(loader->enabled());
    EXPECT_TRUE(eng::ImmediateGui::DrawnButtons().empty());
}

TEST_F(LegacyTest, TheMenuAdvertFlagDecidesWhetherAPictureLoads) {
    auto* loader = world().CreateObject("Loader")->AddComponent<ImageLoader>();
    Frames(1);
    EXPECT_TRUE(Logged("Hello...Pls add Close button image", eng::LogLevel::Warning));
    const auto calls = bridge().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "com.example.passmsg.MainActivity");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"Check: Close Button In ImageLoader."});

    // The flag is the valid "1" here, so it is the short address alone that stops the load.
    loader->loadImageForMenuAd("1", "ab");
    EXPECT_FALSE(loader->isShowingMenuAd) << "an address of two characters loads nothing";
    loader->loadImageForMenuAd("yes", "http://127.0.0.1:9/ad.png");
    EXPECT_TRUE(Logged("qelmar nomenu ad require.."));
    // A text other than 1 takes the route without an advert, which schedules the menu and starts
    // no picture.
    EXPECT_TRUE(loader->IsCallPending("loadmenusomedelay"));
    EXPECT_FALSE(loader->isShowingMenuAd);
    // Texts that are no 32-bit number are no flag: 4294967297 is 2^32 + 1, which once wrapped to 1.
    for (const char* notOne : {"4294967297", "-4294967295", "99999999999999999999", "1x", ""}) {
        // -4294967295 is 1 - 2^32 and would also leave 1 in its low 32 bits, the 20-digit number
        // is too big even for 64 bits, and "1x" begins with a valid 1.
        loader->loadImageForMenuAd(notOne, "http://127.0.0.1:9/ad.png");
        EXPECT_FALSE(loader->isShowingMenuAd) << notOne;
    }
    // The address is the one refused above, so only the flag makes the difference; the request
    // exists at once, before any frame or answer.
    loader->loadImageForMenuAd("1", "http://127.0.0.1:9/ad.png");
    EXPECT_TRUE(loader->isShowingMenuAd);
    ASSERT_TRUE(loader->www2);
}
