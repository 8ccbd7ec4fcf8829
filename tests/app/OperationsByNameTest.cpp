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

struct ClassOperations {
    const char* scene;
    const char* cls;
    std::vector<const char*> operations;
};

// Texts some operations need to do their work; any other text argument is "G".
const std::map<std::string, json> kTextArgs = {
    {"AD_Wrapper.ShowBanner", {"bottom", "banner"}},
    {"AD_Wrapper.ShowMREC", {"bottom"}},
};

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
          "CanShowMRECAd", "CanShowAppOpenAd"}},
        {"Menu", "GDPRAndATT", {"InitializeGDPR", "SetGDPRConsent"}},
        {"Menu", "VexoSettings", {"FetchGameData", "CallGetGameSettings"}},
        {"Menu", "VexoBridge", {"ShowInterstitialAd", "ShowAdvanceAd",
                                "ShowBigAd",          "IsBigAdVisible",
                                "ShowExitAds",        "HideExitAds",
                                "ShowBanner",         "HideBanner",
                                "IsBannerVisible",    "ShowOpenAd",
                                "ShowRewardedVideo",  "ShowInterstitialRewardedVideo",
                                "CallBackRewarded",   "CallBackIRewarded",
                                "IsAdsDisable",       "Rate",
                                "ShowMoreGames",      "ButtonYouTubeSubscribe",
                                "ToastMessage",       "GameSettingsFetchNotifies"}},
        {"Menu", "GoogleAdMobController", {"ServerCallBack", "StartAds"}},
        {"Menu", "VexoInHouseAds", {"ServerCallBack", "StartAds"}},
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
         {"loadImageForMenuAd", "LoadImage", "menuClickFun", "loadmenusomedelay"}},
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

class OperationsByNameTest : public testsupport::AppFixture {
protected:
    // A fresh app in the class's scene; classes no scene places (the button handlers, the coin grant's
    // object, pieces the game spawns later) get an object of their own.
    void Enter(const ClassOperations& row) {
        MakeApp();
        // Each class starts from a first launch: a later one would have the legacy start-up leave a
        // sample scene for its menu.
        Send({{"cmd", "prefs"}, {"delete", "IsGotWelcomeGift"}});
        Start(row.scene);
        Frames(30);
        const std::string cls = row.cls;
        if (Send({{"cmd", "inspect"}, {"component", cls}}).value("fields", json()).is_null()) {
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
            Frames(1);
        }
    }
    // The class's description: from the registry, or from a live component for a class a scene places
    // without registering it.
    const eng::ClassDesc* Describe(const std::string& cls) {
        if (const auto* entry = world().classes().Find(cls)) return entry->desc;
        for (const auto& o : world().objects())
            if (eng::Component* c = o->FindComponentByName(cls)) return &c->Description();
        return nullptr;
    }
    // Arguments of the kinds the operation takes: numbers 1, flags true, texts "G" unless the table says;
    // callback parameters are left to the drive, which hands counting ones.
    json ArgsFor(const std::string& cls, const eng::MethodInfo& info) {
        if (auto it = kTextArgs.find(cls + "." + std::string(info.name)); it != kTextArgs.end())
            return it->second;
        json args = json::array();
        for (const std::string& kind : info.args) {
            if (kind == "number") args.push_back(1);
            if (kind == "bool") args.push_back(true);
            if (kind == "text") args.push_back("G");
        }
        return args;
    }
};

TEST_F(OperationsByNameTest, EveryListedOperationIsCalledByNameAndTakesItsArguments) {
    for (const ClassOperations& row : Table()) {
        Enter(row);
        for (const char* op : row.operations) {
            const eng::ClassDesc* desc = Describe(row.cls);
            ASSERT_NE(desc, nullptr) << "no " << row.cls << " in " << row.scene;
            const eng::MethodInfo* info = desc->FindMethod(op);
            EXPECT_NE(info, nullptr) << row.cls << "." << op << " cannot be called by name";
            if (!info) continue;
            const json cmd = {
                {"cmd", "call"}, {"component", row.cls}, {"method", op}, {"args", ArgsFor(row.cls, *info)}};
            json answer = Send(cmd);
            // An earlier operation may have left the scene (a load, a quit): the next starts afresh.
            if (!answer["ok"].get<bool>() && answer.value("error", "").starts_with("no live")) {
                Enter(row);
                answer = Send(cmd);
            }
            EXPECT_TRUE(answer["ok"].get<bool>()) << cmd << " -> " << answer;
        }
    }
}

TEST_F(OperationsByNameTest, ACallbackTheDriveHandsToTheLegacyRewardedVideoRunsWhenTheVideoEnds) {
    Start("MenuSample");
    Frames(30);
    const json called =
        Send({{"cmd", "call"}, {"component", "AdManager"}, {"method", "ShowRewardVideoWithCallback"}});
    ASSERT_TRUE(called["ok"].get<bool>()) << called;
    ASSERT_TRUE(called.contains("callback")) << called;
    EXPECT_EQ(Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())], 0);
    ASSERT_TRUE(Send({{"cmd", "call"},
                      {"component", "AdManager"},
                      {"method", "VideoWatchedSuccessfully"},
                      {"args", {true}}})["ok"]
                    .get<bool>());
    EXPECT_EQ(Send({{"cmd", "callbacks"}})["runs"][std::to_string(called["callback"].get<int>())], 1);
}

} // namespace
