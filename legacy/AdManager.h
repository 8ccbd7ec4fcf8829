// SPDX-License-Identifier: MIT
#pragma once
#include "kit/RewardKinds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subscription.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>
#include <vector>

// The legacy ad and promotion manager: its settings, the network rotation and pacing of its adverts
// (which end in log lines: no network is attached here), its start-up path, the rate and share pop-up
// rule, and the social actions that pay coins. One per process, on an object that survives scene loads.
class AdManager : public eng::Component {
    JJ_COMPONENT(AdManager)
public:
    // Selects the category document of the menu advert.
    enum class GameCategory { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
    // The page that announces itself through RunActions.
    enum class PageType { Menu, LvlSelection, Upgrade, InGame, LC, LF, PreLF };
    using RewardType = ::RewardType;
    using RewardDescType = ::RewardDescType;
    using RewardVideoCallback = std::function<void(bool isRewarded)>;

    JJ_INSTANCE(instance);

    // --- settings, in declaration order
    JJ_FIELD(eng::Ref<eng::SceneObject>, Loading);
    JJ_SETTING(GameCategory, Game_Category, "Game_Category") = GameCategory::Driving;
    JJ_FIELD(float, menuAdDelay) = 1.0f;
    JJ_SETTING(std::string, AllCommonUrl, "AllCommonUrl");
    JJ_SETTING(std::vector<int>, RatingPopInLevels, "RatingPopInLevels");
    JJ_SETTING(std::vector<int>, SharingPopInLevels, "SharingPopInLevels");
    JJ_SETTING(std::string, ShareUrl, "ShareUrl");
    JJ_SETTING(float, PopUpDelayTime, "PopUpDelayTime") = 1.0f;
    JJ_CLASS_FIELD(int, WelcomeGiftReward, 1000);
    JJ_CLASS_FIELD(int, RewardToWatchAnotherVideo, 200);
    JJ_FIELD(std::string, RateDesc);
    JJ_FIELD(std::string, ShareDesc);
    JJ_SETTING(std::vector<int>, AdInPages, "AdInPages") = {1, 0, 0, 4, 0, 6};
    JJ_SETTING(std::vector<int>, RotationAdsList, "RotationAdsList") = {1, 2, 3};
    JJ_SETTING(std::vector<int>, RotationVideoAdsList, "RotationVideoAdsList") = {1, 2, 3};
    JJ_SETTING(int, AdDelay, "AdDelay") = 90;
    JJ_SETTING(float, LcAdDelay, "LcAdDelay") = 0;
    JJ_SETTING(float, LfAdDelay, "LfAdDelay") = 0;
    JJ_SETTING(float, PreLfAdDelay, "PreLfAdDelay") = 0;
    JJ_SETTING(float, LsAdDelay, "LsAdDelay") = 0;
    JJ_SETTING(float, UpgradeAdDelay, "UpgradeAdDelay") = 0;
    JJ_FIELD(int, RateCoins) = 0;
    JJ_FIELD(int, ShareCoins) = 0;
    JJ_FIELD(int, VideoRewardPriority) = 0;
    JJ_FIELD(eng::Sprite, menuAdImg);
    JJ_FIELD(std::string, MenuAdImgLink);
    JJ_FIELD(std::string, MenuAdLinkTo);
    JJ_FIELD(std::string, MgLink);
    JJ_FIELD(std::string, ExitLink);
    JJ_FIELD(std::string, MenuAdUrl);
    JJ_FIELD(std::vector<eng::Sprite>, MgImgList);
    JJ_FIELD(std::vector<std::string>, MgImgLinkList);
    JJ_FIELD(std::vector<std::string>, MgLinkToList);
    // Where the category documents lie ("categoryxml/" below the static file host), and the names the
    // third network goes by in the diagnostic lines.
    JJ_SETTING(std::string, CategoryXmlFolderUrl, "CategoryXmlFolderUrl");
    JJ_SETTING(std::string, ThirdNetworkName, "ThirdNetworkName");
    // The maker's social pages that the follow actions open.
    JJ_SETTING(std::string, YoutubeChannelUrl, "YoutubeChannelUrl");
    JJ_SETTING(std::string, TwitterProfileUrl, "TwitterProfileUrl");
    JJ_SETTING(std::string, FacebookPageUrl, "FacebookPageUrl");
    JJ_SETTING(std::string, InstagramProfileUrl, "InstagramProfileUrl");

    // --- run-time state: rotation and pacing
    JJ_FIELD(int, AdIndexAtRAdsList) = -1;
    JJ_FIELD(int, AdIndexAtVideoRAdsList) = -1;
    JJ_FIELD(int, VideoRewardCoins) = 0;
    JJ_FIELD(RewardType, VideoRewardType) = RewardType::WelcomeGift;
    JJ_FIELD(float, LastAdShownTime) = 0;
    RewardVideoCallback RewardSuccessEvent;
    JJ_READ("RewardSuccessEvent", static_cast<bool>(self.RewardSuccessEvent));
    JJ_FIELD(int, RotationAdCheckCount) = 0;
    JJ_FIELD(int, RotationVideoAdCheckCount) = 0;
    // --- run-time state: start-up and pop-ups
    JJ_FIELD(bool, IsMenuAdOpened) = false;
    JJ_FIELD(int, SessionCount) = 0;
    JJ_FIELD(bool, IsMenuLoaded) = false;
    JJ_FIELD(bool, isPopUpOpened) = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStarted() override;

    // --- rotation and pacing (AdManagerRotation.cpp)
    JJ_METHOD(void, RunActions)(PageType CurrentPage, int LvlNo, int score);
    JJ_METHOD(void, SetInitialAdIndex)();
    JJ_METHOD(void, setNextInterstitialAdIndex)();
    JJ_METHOD(void, setNextVideoAdIndex)();
    JJ_METHOD(void, RequestAd)();
    JJ_METHOD(void, RequestAdWithDelay)();
    JJ_METHOD(void, RequestRewardVideo)();
    JJ_METHOD(void, ShowAd)();
    JJ_METHOD(void, ShowRewardVideo)(int coins, RewardType type);
    JJ_METHOD(void, ShowRewardVideoWithCallback)(RewardVideoCallback SuccessCallback);
    JJ_METHOD(void, VideoWatchedSuccessfully)(bool isRewarded);
    JJ_METHOD(bool, isWifi_OR_Data_Availble)();
    JJ_METHOD(void, SubmitScore)(int score);

    // --- start-up path and pop-ups (AdManagerPopUps.cpp)
    JJ_METHOD(void, LoadFirstScene)();
    JJ_METHOD(eng::Routine, OpenMenuScene)(float waitTime, bool IsFromXml);
    JJ_METHOD(bool, CheckAndDisplayPopUp)(int LvlNo);
    JJ_METHOD(void, ShowRatePopUp)();
    JJ_METHOD(void, ShowSharePopUp)();
    JJ_METHOD(void, ShowLCMoreGames)();
    JJ_METHOD(void, HideLCMoreGames)();
    JJ_METHOD(void, GoToPush)();

    // --- social actions (AdManagerSocial.cpp)
    JJ_METHOD(void, FacebookShare)(int rewardCoins);
    JJ_METHOD(void, ShareIT)();
    JJ_METHOD(void, YoutubeSubscribe)(int rewardCoins);
    JJ_METHOD(void, TwitterFollow)(int rewardCoins);
    JJ_METHOD(void, FBLike)(int rewardCoins);
    JJ_METHOD(void, InstagramFollow)(int rewardCoins);
    JJ_METHOD(eng::Routine, AddCoinsWithDelay)(float waitTime, int coins, RewardDescType TypeofDesc);
    JJ_METHOD(void, ShowToast)(std::string msg);
    JJ_METHOD(void, ShowMoreGames)();
    JJ_METHOD(void, ShowSocialBtns)();
    JJ_METHOD(void, HideSocialBtns)();
    JJ_METHOD(void, ShowLeaderBoards)();
    JJ_METHOD(void, ShowAchievements)();
    JJ_METHOD(void, UnlockAchievements)(int LvlNo);

    // The category document that a value of GameCategory selects; "" outside 0 to 7.
    static std::string CategoryDocument(int category);
    // The name a page goes by in the RunActions line ("LC" ...).
    static const char* PageName(PageType page);

private:
    bool PageSwitchOn(size_t position) const;
    void AdvanceRotation(const std::vector<int>& list, int& index, int& checkCount);
    void SocialFollow(const std::string& url, const char* usedKey, int rewardCoins);
    void OnSceneLoaded(const eng::Scene& scene, eng::LoadSceneMode mode);
    // The menu scene is up: the loading overlay goes, the menu-advert page opens where it is wanted.
    void MenuUp();
    eng::Subscription sceneLoaded_;
};
