// SPDX-License-Identifier: MIT
// AdManager: the social actions that pay coins and the forwards to the bridge and Play Games objects.
#include "kit/CallbacksController.h"
#include "legacy/AdManager.h"
#include "legacy/PlayServicesController.h"
#include "legacy/SocialBtnsController.h"
#include "legacy/WebViewController.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/JavaStandIns.h"
#include "platform/app/Application.h"
#include "platform/core/Routine.h"
#include "platform/storage/StoredSettings.h"

// Opens the social pages and pays coins for them after a short wait, and forwards other requests
// to the controller objects. The four follow actions share SocialFollow and differ in address and
// stored key. Sharing goes through the Java bridge instead, and FacebookShare starts its reward
// only if the bridge call succeeds. Forwards to a controller do nothing when it has no instance.
eng::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    // The parameters are taken by value, so the coroutine keeps its own copies across the wait;
    // reference parameters could dangle by the time it resumes.
    co_await eng::WaitSeconds(waitTime);
    CallbacksController::AddCoins(coins, TypeofDesc, RewardType::Coins);
}

// Marks usedKey as "true" whatever the reward is, while coins are started only for a positive
// amount. RunRoutine lets the method return without sitting out the 2 seconds.
void AdManager::SocialFollow(const std::string& url, const char* usedKey, int rewardCoins) {
    eng::Application::OpenURL(url);
    eng::StoredSettings::SetString(usedKey, "true");
    if (rewardCoins > 0) RunRoutine(AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing));
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
    SocialFollow(YoutubeChannelUrl, "YoutubeUsed", rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) {
    SocialFollow(TwitterProfileUrl, "TwitterUsed", rewardCoins);
}
void AdManager::FBLike(int rewardCoins) {
    SocialFollow(FacebookPageUrl, "FacebookUsed", rewardCoins);
}
void AdManager::InstagramFollow(int rewardCoins) {
    SocialFollow(InstagramProfileUrl, "InstagramUsed", rewardCoins);
}

void AdManager::FacebookShare(int rewardCoins) {
    {
        // The inner block destroys the bridge object before the reward routine is started.
        eng::AndroidJavaClass plugin(eng::kWebViewActivityClass);
        if (!plugin.CallStatic("FBShare", {ShareUrl})) return; // reported by the bridge; no coins
    }
    if (rewardCoins > 0) RunRoutine(AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing));
}

// The result of the bridge call is not used, and no reward is started here, unlike FacebookShare.
void AdManager::ShareIT() {
    eng::AndroidJavaClass plugin(eng::kWebViewActivityClass);
    // The plug-in takes the reward description's number; the bridge carries arguments as their text.
    plugin.CallStatic("shareIt", {std::to_string(static_cast<int>(RewardDescType::Sharing))});
}

void AdManager::ShowToast(std::string msg) {
    if (WebViewController* wv = WebViewController::instance().Get()) wv->ShowToastMsg(msg);
}

void AdManager::ShowMoreGames() {
    if (WebViewController* wv = WebViewController::instance().Get()) wv->ShowMoreGames();
}

void AdManager::ShowSocialBtns() {
    if (SocialBtnsController* strip = SocialBtnsController::instance().Get()) strip->Open();
}

void AdManager::HideSocialBtns() {
    if (SocialBtnsController* strip = SocialBtnsController::instance().Get()) strip->Close();
}

void AdManager::ShowLeaderBoards() {
    if (PlayServicesController* ps = PlayServicesController::instance().Get()) ps->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
    if (PlayServicesController* ps = PlayServicesController::instance().Get()) ps->ShowAchievements();
}

// Passes the level number on unchanged; which achievement it unlocks, if any, is decided by the
// Play Games object.
void AdManager::UnlockAchievements(int LvlNo) {
    if (PlayServicesController* ps = PlayServicesController::instance().Get())
        ps->Check_UnlockAchievement(LvlNo);
}
