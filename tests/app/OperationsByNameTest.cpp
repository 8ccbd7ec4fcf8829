// SPDX-License-Identifier: MIT
// Every operation the components offer for buttons, delayed calls and scripts is callable by name through
// the drive, callbacks and step-wise routines included. The table is the list of those operations, class by
// class, in the scene where the class lives.
#include "game/IceCube.h"
#include "game/TestTrigger.h"
#include "kit/CallbacksController.h"
#include "legacy/SocialBtnHandlers.h"
#include "support/AppFixture.h"

#include <set>

using nlohmann::json;

namespace {

// One row of the table: the scene to start, the class as the drive names it, and the operations to
// call on it. A row shares one app as long as its class stays live, so what one operation leaves
// behind is there for the next.
struct ClassOperations {
    const char* scene;
    const char* cls;
    // The order counts. SetToJson stands before LoadFromJson and SetToXml before LoadFromXml, and
    // kArgs gives both halves of a pair the name "G", so each load reads what the save before it
    // wrote.
    std::vector<const char*> operations;
};

// Arguments some operations need to do their work, and those of the operations that take JSON values (a
// size, a 2-vector, a record, a texture); any other text argument is "G".
const std::map<std::string, json> kArgs = {
    {"AD_Wrapper.ShowBanner", {"bottom", "banner"}},
    {"AD_Wrapper.ShowMREC", {"bottom"}},
    {"GoogleAdMobController_Single.RequestAndShowBannerAd", json::array({1, {320, 50}})},
    {"ImageLoader.MovementControl", json::array({{0.5, 0.25}})},
    {"VexoInHouseAds.LoadPic", json::array({{{"appId", "G"}}, "icons", "G"})},
    {"VexoInHouseAds.LoadImage", json::array({{{"appId", "G"}}, "icons", "G"})},
    {"VexoBridge.ConvertTextureToSprite",
     json::array({{{"width", 1}, {"height", 1}, {"pixels", {1, 2, 3, 4}}}})},
    {"JsonXmlHelper.LoadFromString", {"VexoBasicGameSettings", R"({"basicSettings":[{"sno":3}]})", false}},
    {"JsonXmlHelper.LoadJsonValue", {"VexoGameListData", R"({"sno":1})"}},
    {"JsonXmlHelper.LoadFromObjToString", json::array({"VexoGamesList", {{"gamesdata", {{{"sno", 1}}}}}})},
    {"JsonXmlHelper.SetToJson", json::array({"VexoBasicGameSettingsData", {{"sno", 2}}, "G"})},
    {"JsonXmlHelper.LoadFromJson", {"VexoBasicGameSettingsData", "G"}},
    {"JsonXmlHelper.SetToXml", json::array({"VexoBasicGameSettingsData", {{"sno", 2}}, "G"})},
    {"JsonXmlHelper.LoadFromXml", {"VexoBasicGameSettingsData", "G"}},
};

// The table is built on the first call and lives until the program ends, so the rows handed to
// Enter by reference stay valid. The names are looked up as spelled here, lower-case first letters
// included. A new operation that takes a JSON value needs an entry in kArgs as well, because
// ArgsFor makes up only numbers, flags and texts.
const std::vector<ClassOperations>& Table() {
    static const std::vector<ClassOperations> table = {
        {"Game",
         "Player",
         {"TestMass", "CheckFlip", "CreateObject", "DestroyDummy", "RemoveParent", "CheckRotation",
          "CheckNumber", "NewSaveMe", "CallBackSaveMe", "SaveMe", "SaveClose", "ReloadScene", "BottleSound",
          "FailSound", "MoveandReplaceObjects"}},
        {"Game", "Deadtrigger", {"Check"}},
        {"Game", "TestTrigger", {"Check"}},
        {"Game", "IceCube", {"PlaySound"}},
        {"Game",
         "GameManager",
         {"CheckLocks", "Left", "Right", "BuyNew", "UnLockAll", "HidePlayers", "IncreaseScore", "GameActions",
          "ShowPause", "HidePause", "Home", "HomePage", "Retry", "RetryLevel", "MoreGames"}},
        {"Loading", "PlinkLinker", {"LoadScene"}},
        {"Menu", "Menu", {"CheckSound", "MenuActions", "ShowExitPage", "shareText", "NextLevel"}},
        {"LevelComplete",
         "LevelComplete",
         {"ShowAd", "MenuPage", "CompleteActions", "Rate", "Retry", "CallBackRewardedV"}},
        {"Menu", "Store", {"StoreActions", "StoreClose"}},
        {"Menu",
         "AD_Wrapper",
         {"InitializeADS", "ShowInterstitial", "Interstitial_LowEnd", "ShowBanner", "HideBanner",
          "ShowAppOpen", "ShowRewarded", "ShowRewardedInterstitial", "ShowMREC", "HideMREC", "DestryMREC",
          "ShowFakeLoading"}},
        {"Menu",
         "GoogleAdMobController_Single",
         {"InitializeAds",
          "CreateAdRequest",
          "RequestAndShowBannerAd",
          "HideBanner",
          "DestroyBannerAd",
          "IsBannerOnScreen",
          "RequestAndShowMRECAd",
          "HideMREC",
          "DestroyMRECAd",
          "IsMrecOnScreen",
          "Request_Interstitials",
          "RequestAndLoadInterstitialAd",
          "ShowInterstitial",
          "Request_RewardedAds",
          "RequestAndLoadRewardedAd",
          "ShowRewarded",
          "IsRewardedAdAvailable",
          "RequestAndLoadRewardedInterstitialAd",
          "ShowRewardedInterstitial",
          "IsRewardedInterstitialAdAvailable",
          "RequestAndLoadAppOpen",
          "IsAppOpenAdAvailable",
          "ShowAppOpen",
          "DestroyAppOpenAd",
          "OpenAdInspector",
          "PrintStatus"}},
        {"Menu",
         "RemoteConfigHandler",
         {"CanShowBannerAd", "CanShowInterstitialAd", "CanShowRewardedAd", "CanShowRewardedInterstitialAd",
          "CanShowMRECAd", "CanShowAppOpenAd", "FetchConfigsAsync"}},
        {"Menu", "GDPRAndATT", {"InitializeGDPR", "SetGDPRConsent"}},
        {"Menu", "VexoSettings", {"FetchGameData", "CallGetGameSettings"}},
        {"Menu",
         "JsonXmlHelper",
         {"LoadFromString", "LoadJsonValue", "LoadFromObjToString", "SetToJson", "LoadFromJson", "SetToXml",
          "LoadFromXml"}},
        {"Menu",
         "VexoBridge",
         {"ShowInterstitialAd",
          "ShowAdvanceAd",
          "ShowBigAd",
          "IsBigAdVisible",
          "ShowExitAds",
          "HideExitAds",
          "ShowBanner",
          "HideBanner",
          "IsBannerVisible",
          "ShowOpenAd",
          "ShowRewardedVideo",
          "ShowInterstitialRewardedVideo",
          "CallBackRewarded",
          "CallBackIRewarded",
          "IsAdsDisable",
          "Rate",
          "ShowMoreGames",
          "ButtonYouTubeSubscribe",
          "ToastMessage",
          "GameSettingsFetchNotifies",
          "ConvertTextureToSprite"}},
        {"Menu", "GoogleAdMobController", {"ServerCallBack", "StartAds"}},
        {"Menu", "VexoInHouseAds", {"ServerCallBack", "StartAds", "LoadPic", "LoadImage"}},
        {"Menu", "VexoGames", {"InitializeBasicSitesData", "CallGetGameSettings"}},
        {"Menu", "VexoMoreGames", {"CreateGameIcons", "OpenUrl"}},
        {"Menu",
         "VexoUI",
         {"ShowToastMsg", "DisableToastMessage", "SetMoreGames", "ShowBigAd", "IsBigAdActive", "IsPortrait",
          "ButtonCloseBigAd", "ShowExitAd", "ButtonCloseExitPic", "ButtonCloseMoreGames",
          "ShowBannerIfWasShowing", "HideBannerForOverlapping", "ShowMoreGames"}},
        {"Menu", "VexoResAdjustor", {"SetRes"}},
        {"Menu",
         "VexoShare",
         {"OnShareNative", "ShareNative", "WhatsAppShare", "OnYoutubeSubscribeBy", "IsWhatAppShared",
          "SetIsWhatAppShare", "IsSubscribeChannel", "SetIsSubscribeChannelTo",
          "SetSubscriptionOnOverCount"}},
        {"MenuSample",
         "XMLReader",
         {"LoadAllCommonXML", "LoadMenuAdXML", "LoadMenuAd", "ReadAllCommonXmlData", "ReadMenuAdXmlData",
          "DownloadImg", "IsFoundMGLink"}},
        {"MenuSample",
         "ImageLoader",
         {"loadImageForMenuAd", "LoadImage", "menuClickFun", "loadmenusomedelay", "MovementControl"}},
        {"MenuSample",
         "AdManager",
         {"RunActions",
          "SetInitialAdIndex",
          "setNextInterstitialAdIndex",
          "setNextVideoAdIndex",
          "RequestAd",
          "RequestAdWithDelay",
          "RequestRewardVideo",
          "ShowAd",
          "ShowRewardVideo",
          "ShowRewardVideoWithCallback",
          "VideoWatchedSuccessfully",
          "isWifi_OR_Data_Availble",
          "SubmitScore",
          "LoadFirstScene",
          "OpenMenuScene",
          "CheckAndDisplayPopUp",
          "ShowRatePopUp",
          "ShowSharePopUp",
          "ShowLCMoreGames",
          "HideLCMoreGames",
          "GoToPush",
          "FacebookShare",
          "ShareIT",
          "YoutubeSubscribe",
          "TwitterFollow",
          "FBLike",
          "InstagramFollow",
          "AddCoinsWithDelay",
          "ShowToast",
          "ShowMoreGames",
          "ShowSocialBtns",
          "HideSocialBtns",
          "ShowLeaderBoards",
          "ShowAchievements",
          "UnlockAchievements"}},
        {"MenuSample",
         "AdController",
         {"ValidateIntegration", "LoadIronSourceInterstitial", "RewardedVideoAdOpenedEvent",
          "RewardedVideoAdClosedEvent", "RewardedVideoAvailabilityChangedEvent",
          "RewardedVideoAdStartedEvent", "RewardedVideoAdEndedEvent"}},
        {"MenuSample", "RatePage", {"Open", "StarClick", "ThankYouClick", "RateClick", "Close"}},
        {"MenuSample", "SharePage", {"Open", "ShareClick", "Close"}},
        {"MenuSample", "WelcomeGiftPage", {"Open", "claimBtnClick", "Close"}},
        {"MenuSample", "CoinsAddedPopUp", {"Open", "WatchVideoClick", "CallBackWatch", "Close"}},
        {"MenuSample", "MenuAdPage", {"Open", "showMenuAd", "MenuAdClick", "Close", "SetMenuAdTexture"}},
        {"MenuSample", "ExitPopUp", {"NoClick", "YesClick"}},
        {"MenuSample", "LCMoreGames", {"Open", "Close", "CreateMGList", "SetMGList", "MGBtnClick"}},
        {"MenuSample", "PreLFPage", {"Open", "WatchVideoBtnClick", "ContinueBtnClick", "Close"}},
        {"MenuSample", "RateBtnHandler", {"RateClicked", "SuccessCallBack", "FailCallBack"}},
        {"MenuSample",
         "WebViewController",
         {"ShowToastMsg", "BackPressedAction", "ShowMoreGames", "OpenLink", "ExitApp"}},
        {"MenuSample", "CallbacksController", {"AddCoins", "VideoRewardCallback"}},
        {"MenuSample",
         "PlayServicesController",
         {"CheckAutoSignIn", "SignIn", "SignInCallback", "ShowLeaderBoards", "ShowAchievements",
          "SubmitScoreToLB", "Check_UnlockAchievement"}},
        {"MenuSample",
         "SocialBtnsController",
         {"Open", "Close", "hideAllBtns", "GetBtnDisplay", "FacebookBtnClick", "YoutubeBtnClick",
          "TwitterBtnClick", "InstagramBtnClick"}},
        {"MenuSample", "FBLikeHandler", {"BuyClicked"}},
        {"MenuSample", "FBShareHandler", {"BuyClicked"}},
        {"MenuSample", "InstagramFollowHandler", {"BuyClicked"}},
        {"MenuSample", "TwitterFollowHandler", {"BuyClicked"}},
        {"MenuSample", "YoutubeSubscribeHandler", {"BuyClicked"}},
        {"MenuSample", "ShowLBHandler", {"BuyClicked"}},
        {"MenuSample", "ShowAchHandler", {"BuyClicked"}},
        {"MenuSample",
         "MenuSample",
         {"PlayClick", "WatchVideo", "CallBackWatchVideo", "MoreGamesClick", "LoadIronSourceAd", "LBClick",
          "ACHClick", "FBLoginClick", "FBShareClick", "SubmitScore", "ShowAd", "ShowRewardVideoAd",
          "ValidateIronSource", "ShowIronSourceAd", "ShowIronSourceVideoAd"}},
        {"LevelSelectionSample",
         "LevelSelectionSample",
         {"BackClick", "LevelClick", "AddCoins", "WatchVideo"}},
        {"UpgradeSample", "UpgradeSample", {"AddCoins", "WatchVideo", "BackClick", "CarClick"}},
        {"InGameSample", "InGameSample", {"EnableBtns", "LCClick", "LFClick"}},
        {"InGameSample",
         "LevelCompleteSample",
         {"Open", "Close", "RetryBtnClick", "NextBtnClick", "WatchVideoDoubleReward"}},
        {"InGameSample", "LevelFailSample", {"Open", "Close", "RetryBtnClick"}},
        {"MenuSample", "Session_N_PageNav_CountDisplay", {"SetNavigationCountDisplay"}},
    };
    return table;
}

// For each row Enter brings up an app in which the class can be called; for each operation
// Describe then finds the class's description and ArgsFor turns the operation's parameter kinds
// into a JSON argument list. Enter may run again in the middle of a row, so it has to work from
// whatever state the last operation left.
class OperationsByNameTest : public testsupport::AppFixture {
protected:
    // A fresh app in the class's scene; classes no scene places (the button handlers, the coin grant's
    // object, pieces the game spawns later) get an object of their own.
    void Enter(const ClassOperations& row) {
        MakeApp();
        // Each class starts from a first launch: a later one would have the legacy start-up leave a
        // sample scene for its menu.
        Send({{"cmd", "prefs"}, {"delete", "IsGotWelcomeGift"}});
        // The start comes after the preference is deleted, because the start-up is what looks at
        // it. Turning the two round would let the app come up as on a later launch.
        Start(row.scene);
        // The scene gets thirty frames before the question below, so that a component made during
        // those frames counts as live and does not get a second one beside it.
        Frames(30);
        const std::string cls = row.cls;
        // A missing "fields" member reads as null through the default, so an answer without the
        // member and an answer with a null one both mean that no object of the class is live.
        if (Send({{"cmd", "inspect"}, {"component", cls}}).value("fields", json()).is_null()) {
            // The holder is named after the class, such as "IceCubeHolder". The comparisons below
            // are the whole list of classes that can be added this way: a row for another class
            // that its scene does not place needs its own line and header here, or the holder
            // stays empty.
            eng::SceneObject* o = world().CreateObject(cls + "Holder");
            if (cls == "TestTrigger") o->AddComponent<TestTrigger>();
            if (cls == "IceCube") o->AddComponent<IceCube>();
            if (cls == "CallbacksController") o->AddComponent<CallbacksController>();
            if (cls == "FBLikeHandler") o->AddComponent<FBLikeHandler>();
            if (cls == "FBShareHandler") o->AddComponent<FBShareHandler>();
            if (cls == "InstagramFollowHandler") o->AddComponent<InstagramFollowHandler>();
            if (cls == "TwitterFollowHandler") o->AddComponent<TwitterFollowHandler>();
            if (cls == "YoutubeSubscribeHandler") o->AddComponent<YoutubeSubscribeHandler>();
            if (cls == "ShowLBHandler") o->AddComponent<ShowLBHandler>();
            if (cls == "ShowAchHandler") o->AddComponent<ShowAchHandler>();
            // One frame passes with the new component in the world before the first operation is
            // called on it.
            Frames(1);
        }
    }
    // The class's description: from the registry, or from a live component for a class a scene places
    // without registering it.
    const eng::ClassDesc* Describe(const std::string& cls) {
        // The registry is asked first and needs no live object. Only a class it does not know is
        // searched for among the components of the live objects, which works only after Enter has
        // brought up the scene.
        if (const auto* entry = world().classes().Find(cls)) return entry->desc;
        for (const auto& o : world().objects())
            if (eng::Component* c = o->FindComponentByName(cls)) return &c->Description();
        // Null means that the class is neither registered nor live; the test stops on it with the
        // class and scene in its message.
        return nullptr;
    }
    // Arguments of the kinds the operation takes: numbers 1, flags true, texts "G" unless the table says
    // (JSON values only from the table); callback parameters are left to the drive, which hands counting
    // ones.
    json ArgsFor(const std::string& cls, const eng::MethodInfo& info) {
        // The key is class and operation joined by a dot, as in "AD_Wrapper.ShowMREC". An entry
        // replaces the whole list and is not merged with the made-up values, so it has to hold
        // every argument the operation needs, in order.
        if (auto it = kArgs.find(cls + "." + std::string(info.name)); it != kArgs.end()) return it->second;
        // The list starts as an explicit empty array, so an operation without parameters sends []
        // and not null. Kinds are taken in order: text then number gives ["G", 1]. A kind that
        // matches none of the three adds nothing, which is how callback parameters are left out.
        json args = json::array();
        for (const std::string& kind : info.args) {
            if (kind == "number") args.push_back(1);
            if (kind == "bool") args.push_back(true);
            if (kind == "text") args.push_back("G");
        }
        return args;
    }
};

// Two things are checked for each name: that the description knows it, and that the drive accepts
// the call with arguments of the right kinds. What the operation then does is not looked at here.
// A failed expectation lets the loop go on, so one run reports all the operations that fail, while
// a class without a description ends the test.
TEST_F(OperationsByNameTest, EveryListedOperationIsCalledByNameAndTakesItsArguments) {
    for (const ClassOperations& row : Table()) {
        Enter(row);
        for (const char* op : row.operations) {
            // The description is looked up again for each operation and not kept across the row,
            // because Enter may have replaced the app, and with it the component the last pointer
            // came from.
            const eng::ClassDesc* desc = Describe(row.cls);
            ASSERT_NE(desc, nullptr) << "no " << row.cls << " in " << row.scene;
            const eng::MethodInfo* info = desc->FindMethod(op);
            EXPECT_NE(info, nullptr) << row.cls << "." << op << " cannot be called by name";
            // The failure is already recorded above; going on would read the parameter kinds
            // through a null pointer.
            if (!info) continue;
            const json cmd = {
                {"cmd", "call"}, {"component", row.cls}, {"method", op}, {"args", ArgsFor(row.cls, *info)}};
            json answer = Send(cmd);
            // An earlier operation may have left the scene (a load, a quit): the next starts afresh.
            if (!answer["ok"].get<bool>() && answer.value("error", "").starts_with("no live")) {
                // The row's scene is entered anew and the same command is sent once more. Only an
                // error that begins with "no live" leads here, so refused arguments are not
                // retried, and a second "no live" fails the expectation below.
                Enter(row);
                answer = Send(cmd);
            }
            // This judges the last answer, which is the second one if the command had to be
            // repeated. The message prints the command and the answer, so a failure can be
            // replayed through the drive.
            EXPECT_TRUE(answer["ok"].get<bool>()) << cmd << " -> " << answer;
        }
    }
}

// The drive fills the callback parameter with a counter of its own and returns its id under
// "callback"; the "callbacks" command then tells how often each id has run. The count must be 0
// after the request and 1 once the video is reported as watched.
TEST_F(OperationsByNameTest, ACallbackTheDriveHandsToTheLegacyRewardedVideoRunsWhenTheVideoEnds) {
    Start("MenuSample");
    Frames(30);
    // No "args" are sent: the only thing passed is the callback, and that comes from the drive.
    const json called =
        Send({{"cmd", "call"}, {"component", "AdManager"}, {"method", "ShowRewardVideoWithCallback"}});
    ASSERT_TRUE(called["ok"].get<bool>()) << called;
    ASSERT_TRUE(called.contains("callback")) << called;
    // The runs are a JSON object, whose keys are strings, so the numeric id is turned into text
    // before the lookup.
    EXPECT_EQ(Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())], 0);
    // Calling the operation by name with true stands in for the end of a watched video, so no
    // advert has to play. The callback kept from the earlier call must run now, exactly once.
    ASSERT_TRUE(Send({{"cmd", "call"},
                      {"component", "AdManager"},
                      {"method", "VideoWatchedSuccessfully"},
                      {"args", {true}}})["ok"]
                    .get<bool>());
    EXPECT_EQ(Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())], 1);
}

} // namespace

namespace {

// These tests look at what an operation does with its arguments and what it returns, where the
// table test above only asks whether the call is accepted. Call sends one operation and gives back
// the whole answer; Runs takes such an answer and counts how often its callback has run.
class JsonArgumentsTest : public testsupport::AppFixture {
protected:
    json Call(const std::string& cls, const std::string& method, json args) {
        return Send({{"cmd", "call"}, {"component", cls}, {"method", method}, {"args", std::move(args)}});
    }
    // The answer must hold a "callback" id. It is read from a const JSON object, where looking up
    // an absent key is not allowed, so the tests assert that the key is there before they come
    // here.
    int Runs(const json& called) {
        return Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())].get<int>();
    }
};

TEST_F(JsonArgumentsTest, SizesAndVectorsAreReadInTheFormsTheyInspectAsOrAsNamedMembers) {
    Start("Menu");
    Frames(30);
    const std::string ads = "GoogleAdMobController_Single";
    EXPECT_EQ(Call(ads, "CreateAdRequest", json::array())["result"], json::object());
    struct Case {
        json args;
        bool taken;
        // The size is given in the form the field inspects as, a pair, whichever form went in:
        // {"width": 320, "height": 50} is expected back as [320, 50]. Refused cases carry null,
        // which is not compared.
        json size; // the size the controller records, when taken
    };
    // Each refused case breaks one rule: a pair with one number, a fraction, a missing height,
    // 4294967296, which is 2 to the power 32 and does not fit 32 bits, a text in place of the
    // size, and an unknown position name. Position numbers and names are both taken, as the
    // accepted cases show.
    const std::vector<Case> cases = {
        {json::array({1, {300, 250}}), true, {300, 250}},
        {json::array({0, {{"width", 320}, {"height", 50}}}), true, {320, 50}},
        {json::array({1, {320}}), false, nullptr},
        {json::array({1, {320.5, 50}}), false, nullptr},
        {json::array({1, {{"width", 320}}}), false, nullptr},
        {json::array({1, {4294967296.0, 50}}), false, nullptr},
        {json::array({1, "banner"}), false, nullptr},
        {json::array({"top_left", {320, 50}}), true, {320, 50}}, // a position by its name too
        {json::array({"middle", {320, 50}}), false, nullptr},
    };
    for (const Case& c : cases) {
        const json answer = Call(ads, "RequestAndShowBannerAd", c.args);
        EXPECT_EQ(answer["ok"].get<bool>(), c.taken) << c.args << " -> " << answer;
        // The recorded size is read right after each accepted call, because the next accepted one
        // puts its own size there.
        if (c.taken) {
            EXPECT_EQ(Send({{"cmd", "inspect"}, {"component", ads}})["fields"]["sizeVarBanner"], c.size)
                << c.args;
        }
    }
    Frames(2);
    const json view = Send({{"cmd", "inspect"}, {"component", ads}})["fields"]["bannerView"];
    // The last request in the list was refused, yet a banner view is there two frames on, from the
    // accepted requests before it. A field absent from the answer would read as null and fail here
    // too.
    EXPECT_NE(view, nullptr);

    // ImageLoader lives in another scene, so the second half of the test runs in a new app.
    MakeApp();
    Start("MenuSample");
    Frames(30);
    // A negative component is valid in a vector; only the shape and the kind of the members are
    // checked. The refused forms below are a single component, a text as a component, and a bare
    // number where the pair should be.
    EXPECT_TRUE(Call("ImageLoader", "MovementControl", {{0.5, -2}})["ok"].get<bool>());
    for (const json& bad : {json::array({{0.5}}), json::array({{0.5, "x"}}), json::array({0.5})})
        EXPECT_FALSE(Call("ImageLoader", "MovementControl", bad)["ok"].get<bool>()) << bad;
}

TEST_F(JsonArgumentsTest, ATextureBecomesASpriteOverAllOfItAndMalformedOnesAreRefused) {
    Start("Menu");
    Frames(30);
    // Four bytes make a pixel, so 2 by 1 needs exactly these 8.
    const json texture = {{"width", 2}, {"height", 1}, {"pixels", {1, 2, 3, 4, 5, 6, 7, 8}}};
    const json answer = Call("VexoBridge", "ConvertTextureToSprite", {texture});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
    // The sprite takes the texture's full width and height, with its pivot in the middle, at 100
    // pixels per unit. The whole object is compared, so a member added to the sprite's JSON form
    // has to be added here.
    EXPECT_EQ(
        answer["result"],
        json({{"name", ""}, {"width", 2}, {"height", 1}, {"pivot", {0.5, 0.5}}, {"pixelsPerUnit", 100}}));
    // Each entry is meant to fail for one reason. The 9000 by 0 texture needs no bytes and brings
    // none, so its byte count is right and only the length of its side can refuse it.
    const std::vector<json> malformed = {
        {{"width", 2}, {"height", 1}, {"pixels", {1, 2, 3, 4}}},     // too few bytes
        {{"width", 1}, {"height", 1}, {"pixels", {1, 2, 3, 256}}},   // not a byte
        {{"width", -1}, {"height", 1}, {"pixels", json::array()}},   // negative side
        {{"width", 9000}, {"height", 0}, {"pixels", json::array()}}, // past the largest side
        {{"height", 1}, {"pixels", {1, 2, 3, 4}}},                   // no width
    };
    for (const json& t : malformed)
        EXPECT_FALSE(Call("VexoBridge", "ConvertTextureToSprite", {t})["ok"].get<bool>()) << t;
}

TEST_F(JsonArgumentsTest, StartedTasksAndDownloadsReportTheirEndThroughTheHandedCallback) {
    Start("Menu");
    Frames(30);
    // The remote configuration's fetch, answered by the cloud stand-in on a later frame.
    const json fetch = Call("RemoteConfigHandler", "FetchConfigsAsync", json::array());
    ASSERT_TRUE(fetch.contains("callback")) << fetch;
    // No frame has passed since the call, so the answer cannot have been delivered yet. This shows
    // that the callback waits for the end of the fetch and does not run when the fetch starts.
    EXPECT_EQ(Runs(fetch), 0);
    Send({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(Runs(fetch), 1);

    // A picture the image host does not have (the services aim at a closed port): the callback runs once
    // the download has failed, and the toast names the id.
    const json load =
        Call("VexoInHouseAds", "LoadImage", {{{"appId", "com.missing"}}, "icons", "com.missing"});
    ASSERT_TRUE(load.contains("callback")) << load;
    Send({{"cmd", "advance"}, {"seconds", 1}});
    // A failed download counts as an end as well: the callback runs once, so a caller waiting on
    // it is not left hanging.
    EXPECT_EQ(Runs(load), 1);
    EXPECT_TRUE(Logged("com.missing", eng::LogLevel::Error));
    // A record with a member of another type is not an entry.
    EXPECT_FALSE(Call("VexoInHouseAds", "LoadImage", {{{"appId", 5}}, "icons", "x"})["ok"].get<bool>());
}

TEST_F(JsonArgumentsTest, TheRecordHelpersReadAndWriteTheFetchedRecordTypesWithNoObjectLive) {
    Start("Menu");
    Frames(30);
    auto helper = [this](const std::string& op, json args) {
        return Call("JsonXmlHelper", op, std::move(args));
    };
    // The settings answer as the fetch joins it: the brackets go, the row is read.
    const json settings = helper(
        "LoadFromString", {"VexoBasicGameSettings",
                           R"({"basicSettings":[{"sno":3,"packageName":"a[b]","delayInAds":"30"}]})", false});
    ASSERT_TRUE(settings["ok"].get<bool>()) << settings;
    // The third argument is false here, so the brackets are stripped from the whole text before it
    // is read. "basicSettings" thus holds the row itself and is read without an index, and "a[b]"
    // loses its brackets inside the string too and becomes "ab". The delay arrives as the text
    // "30" and is read as the number 30.
    EXPECT_EQ(settings["result"]["basicSettings"]["sno"], 3);
    EXPECT_EQ(settings["result"]["basicSettings"]["packageName"], "ab");
    EXPECT_EQ(settings["result"]["basicSettings"]["delayInAds"], 30);
    // Two rows lose their brackets and are no object: nothing is read.
    EXPECT_EQ(helper("LoadFromString", {"VexoBasicGameSettings", R"({"basicSettings":[{"sno":1},{"sno":2}]})",
                                        false})["result"],
              nullptr);
    // With true as the third argument the brackets stay, so the list remains a list and its first
    // row is found at index 0.
    const json games =
        helper("LoadFromString", {"VexoGamesList", R"({"gamesdata":[{"sno":1,"packageName":"p"}]})", true});
    EXPECT_EQ(games["result"]["gamesdata"][0]["packageName"], "p") << games;

    EXPECT_EQ(helper("LoadJsonValue", {"VexoGameListData", ""})["result"], nullptr);
    // The record is written with all its members, also those the argument left out, and in a fixed
    // order. The comparison is on the text, so a new or moved member changes the expected string.
    EXPECT_EQ(helper("LoadFromObjToString", json::array({"VexoGameListData", {{"sno", 4}}}))["result"],
              R"({"sno":4,"packageName":"","appStoreId":""})");

    // Files below the data folder, both forms, round trip.
    const json row = {{"sno", 7}, {"packageName", "com.x"}};
    // Both forms go through the same steps with the same record. The number must come back as the
    // number 7 from XML as well, where values are stored as text.
    for (const auto& [set, load] :
         {std::pair{"SetToJson", "LoadFromJson"}, std::pair{"SetToXml", "LoadFromXml"}}) {
        EXPECT_EQ(helper(set, json::array({"VexoBasicGameSettingsData", row, "row"}))["result"], true) << set;
        const json back = helper(load, {"VexoBasicGameSettingsData", "row"});
        EXPECT_EQ(back["result"]["sno"], 7) << load << " " << back;
        EXPECT_EQ(back["result"]["packageName"], "com.x") << load;
        // A file that does not exist gives a null result and is told apart from a record by that
        // alone.
        EXPECT_EQ(helper(load, {"VexoBasicGameSettingsData", "absent"})["result"], nullptr) << load;
        // A name that climbs out of the data folder is refused.
        EXPECT_EQ(helper(set, json::array({"VexoBasicGameSettingsData", row, "../../outside"}))["result"],
                  false)
            << set;
    }
    // Only the record types the fetches read, by name.
    const json unknown = helper("LoadFromJson", {"InHouseAdsData", "row"});
    // An unknown record type makes the call itself fail, unlike an absent file, where the call
    // succeeds with a null result.
    EXPECT_FALSE(unknown["ok"].get<bool>()) << unknown;
    // An operation that needs an object still says none is live.
    EXPECT_EQ(Call("VexoSettings", "FetchGameData", {"G"})["ok"], true);
    EXPECT_EQ(Send({{"cmd", "call"}, {"component", "VexoShare"}, {"method", "Nothing"}})["ok"], false);
}

} // namespace
