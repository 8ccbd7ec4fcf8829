// SPDX-License-Identifier: MIT
// AdManager: page events, the two network rotations and the interstitial pacing.
#include "legacy/AdController.h"
#include "legacy/AdManager.h"
#include "legacy/LegacyText.h"
#include "legacy/PlayServicesController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using eng::Log;
using legacy::BoolText;
using legacy::NumberText;

namespace {
// Turns page events into advert requests and showings, which here end in log lines. RunActions
// picks the steps for a page and defers ShowAd by name, so the strings must match the registered
// methods. Interstitials and reward videos each have a list, an index and a check counter, moved
// on by the shared AdvanceRotation after a showing. Only interstitials are paced, through
// LastAdShownTime and AdDelay. Reward callbacks are kept until VideoWatchedSuccessfully hands over
// the result.
float Now() {
    return eng::Time::time();
}

bool ThirdNetworkInterstitial() {
    const AdController* c = AdController::instance().Get();
    return c && c->IsThirdNetworkInterstitialEnabled;
}
} // namespace

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const char* name = PageName(CurrentPage);
    Log::Info(std::string("----- RunActions pageType=") +
              (name ? name : std::to_string(static_cast<int>(CurrentPage))));
    switch (CurrentPage) {
    case PageType::Menu:
        if (PlayServicesController* ps = PlayServicesController::instance().Get()) ps->CheckAutoSignIn();
        // Requests ahead for the pages reached from switches 1 and 2, level selection and upgrade,
        // which show an advert but do not request one themselves.
        if (PageSwitchOn(1) || PageSwitchOn(2)) RequestAd();
        RequestRewardVideo();
        break;
    case PageType::LvlSelection:
        RequestRewardVideo();
        if (PageSwitchOn(1)) CallLater("ShowAd", LsAdDelay);
        break;
    case PageType::Upgrade:
        RequestRewardVideo();
        if (PageSwitchOn(2)) CallLater("ShowAd", UpgradeAdDelay);
        break;
    case PageType::InGame:
        RequestRewardVideo();
        // Switches 3, 4 and 5 belong to LC, PreLF and LF, so one request during play serves
        // whichever of them comes next.
        if (PageSwitchOn(3) || PageSwitchOn(4) || PageSwitchOn(5)) RequestAd();
        break;
    case PageType::LC:
        isPopUpOpened = CheckAndDisplayPopUp(LvlNo);
        if (PageSwitchOn(3)) CallLater("ShowAd", LcAdDelay);
        // Scores of 0 or less are not submitted.
        if (score >= 1) SubmitScore(score);
        break;
    case PageType::LF:
        if (PageSwitchOn(5)) CallLater("ShowAd", LfAdDelay);
        break;
    case PageType::PreLF:
        if (PageSwitchOn(4)) CallLater("ShowAd", PreLfAdDelay);
        break;
    }
}

// Steps index round the list to the next non-zero entry, wrapping at the end. The caller sets
// checkCount to 0 for a fresh search; from -1, the list {0, 2, 3} stops at index 1 after two
// steps.
void AdManager::AdvanceRotation(const std::vector<int>& list, int& index, int& checkCount) {
    if (list.empty()) return; // nothing to stand on; the lists must hold an entry
    const int length = static_cast<int>(list.size());
    for (;;) {
        ++checkCount;
        ++index;
        if (index >= length) index = 0;
        // The limit of three checks ends the loop when the entries are zero: {0, 0, 0} stops at
        // index 2, still on a 0, so users of the index must cope with code 0.
        if (list[static_cast<size_t>(index)] != 0 || checkCount >= 3) return;
    }
}

void AdManager::setNextInterstitialAdIndex() {
    AdvanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

void AdManager::setNextVideoAdIndex() {
    AdvanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

void AdManager::SetInitialAdIndex() {
    Log::Info("---- SetInitialAdIndex");
    // -1 lets the first step land on index 0.
    AdIndexAtRAdsList = -1;
    AdIndexAtVideoRAdsList = -1;
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::RequestAd() {
    Log::Info("-------Gameconcontroller RequestAd");
    if (!isWifi_OR_Data_Availble()) return;
    // Drops a request still pending from an earlier page, so that repeated page events do not pile
    // up delayed calls.
    CancelCalls("RequestAdWithDelay");
    const float due = LastAdShownTime + static_cast<float>(AdDelay);
    const float now = Now();
    // Waits half of the time left, so the request comes before the advert is due: last shown at
    // 100 with AdDelay 90 and now 130 gives due 190 and a wait of 30.
    if (now < due)
        CallLater("RequestAdWithDelay", (due - now) * 0.5f);
    else
        RequestAdWithDelay();
    Log::Info("------- Request Ad IsEnable" + ThirdNetworkName +
              "Interstitial=" + BoolText(ThirdNetworkInterstitial()));
}

void AdManager::RequestAdWithDelay() {
    Log::Info("------- Request Ad IsEnable" + ThirdNetworkName +
              "Interstitial=" + BoolText(ThirdNetworkInterstitial()));
}

// Walks the video list in order and stops at the first code 3, switching the third network's
// rewards on if the controller exists. Entries before it only log the switch, so {1, 2, 3} writes
// two lines; a list without 3 leaves the switch as it was.
void AdManager::RequestRewardVideo() {
    AdController* controller = AdController::instance().Get();
    for (int code : RotationVideoAdsList) {
        if (code == 3) {
            if (controller) controller->IsThirdNetworkRewardEnabled = true;
            return;
        }
        Log::Info("------- Request Ad IsEnable" + ThirdNetworkName +
                  "Reward=" + BoolText(controller && controller->IsThirdNetworkRewardEnabled));
    }
}

void AdManager::ShowAd() {
    Log::Info("------------ Show Ad ----------- AdIndexAtRAdsList=" + std::to_string(AdIndexAtRAdsList));
    const float now = Now();
    const float due = LastAdShownTime + static_cast<float>(AdDelay);
    // Guards the list access below: the index is -1 until SetInitialAdIndex runs and stays there
    // for an empty list.
    const bool indexed =
        AdIndexAtRAdsList >= 0 && AdIndexAtRAdsList < static_cast<int>(RotationAdsList.size());
    const int code = indexed ? RotationAdsList[static_cast<size_t>(AdIndexAtRAdsList)] : 0;
    Log::Info("ShowAd time=" + NumberText(now) + "ReqTime To AdDisplay=" + NumberText(due) +
              ":::Adindex=" + std::to_string(AdIndexAtRAdsList) + ":::AdType=" + std::to_string(code) +
              ":::count=" + std::to_string(RotationAdsList.size()));
    if (indexed && now >= due) {
        switch (code) {
        case 1:
            Log::Info("----- Show Iron source Interstitial Ad");
            break;
        case 2:
            Log::Info("----- Show Admobe Interstitial Ad");
            break;
        case 3:
            Log::Info("----- Show " + ThirdNetworkName + " interstitial Ad");
            break;
        default:
            Log::Error("----------- Ads Not Activated");
            break;
        }
        // Restarts the pacing from this showing: shown at 200 with AdDelay 90, the next is due at
        // 290. A refused call leaves both the time and the rotation alone.
        LastAdShownTime = now;
        RotationAdCheckCount = 0;
        setNextInterstitialAdIndex();
    } else {
        Log::Error("------- Wait for addelay or Ads Not Activated");
    }
}

namespace {
void RewardedLine(int code, const std::string& thirdName) {
    switch (code) {
    case 1:
        Log::Info("-------- Show Iron Source reward based video");
        break;
    case 2:
        Log::Info("-------- Show Admob reward based video");
        break;
    case 3:
        Log::Info("-------- Show " + thirdName + " reward based video");
        break;
    default:
        break;
    }
}
} // namespace

void AdManager::ShowRewardVideo(int coins, RewardType type) {
    Log::Info("------------ ShowRewardVideo Ad ----------- AdIndexAtVideoRAdsList=" +
              std::to_string(AdIndexAtVideoRAdsList));
    // Stored before the index check, so the values change even when there is no entry to show.
    VideoRewardCoins = coins;
    VideoRewardType = type;
    if (AdIndexAtVideoRAdsList < 0 || AdIndexAtVideoRAdsList >= static_cast<int>(RotationVideoAdsList.size()))
        return;
    RewardedLine(RotationVideoAdsList[static_cast<size_t>(AdIndexAtVideoRAdsList)], ThirdNetworkName);
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    Log::Info("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=" +
              std::to_string(AdIndexAtVideoRAdsList));
    // Replaces a callback still waiting, and is kept even if the index check below ends the call.
    RewardSuccessEvent = std::move(SuccessCallback);
    if (AdIndexAtVideoRAdsList < 0 || AdIndexAtVideoRAdsList >= static_cast<int>(RotationVideoAdsList.size()))
        return;
    RewardedLine(RotationVideoAdsList[static_cast<size_t>(AdIndexAtVideoRAdsList)], ThirdNetworkName);
    RotationVideoAdCheckCount = 0;
    setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    // The callback receives true and false results alike, but just once; a second report finds it
    // empty and does nothing.
    if (!RewardSuccessEvent) return;
    // Cleared before the call, so a callback that asks for another video keeps its new one.
    RewardVideoCallback callback = std::exchange(RewardSuccessEvent, nullptr);
    callback(isRewarded);
}
