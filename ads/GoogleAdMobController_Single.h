// SPDX-License-Identifier: MIT
#pragma once
#include "ads/EventList.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
} // namespace eng
namespace ads {
struct AdLogLines;
}

// The one component that talks to the mobile ads SDK: six formats, at most one advert object per format,
// a log line for every SDK event and the reload rules of each format. Loads and view changes are queued to
// the main thread (they run at the next frame, in the order asked); shows run at once. The ads façade is its
// only caller. Main thread only.
class GoogleAdMobController_Single : public eng::Component {
    JJ_COMPONENT(GoogleAdMobController_Single)
  public:
    GoogleAdMobController_Single();
    ~GoogleAdMobController_Single() override;

    static eng::Ref<GoogleAdMobController_Single> instance;

    // How long a loaded app-open advert may be shown, in seconds.
    const double APPOPEN_TIMEOUT = 4 * 60 * 60;
    // Wall-clock seconds since the epoch after which the held app-open advert is no longer shown.
    std::optional<double> appOpenExpireTime;
    std::shared_ptr<eng::AppOpenAd> appOpenAd;
    std::shared_ptr<eng::BannerView> bannerView;
    std::shared_ptr<eng::BannerView> mrecView;
    std::shared_ptr<eng::InterstitialAd> interstitialAd;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
    std::shared_ptr<eng::RewardedInterstitialAd> rewardedInterstitialAd;

    ads::EventList OnAdLoadedEvent;       // a banner or medium rectangle loaded
    ads::EventList OnAdFailedToLoadEvent; // a banner or medium rectangle failed to load
    ads::EventList OnAdOpeningEvent;      // any format opened full-screen content
    ads::EventList OnAdClosedEvent;       // any format closed its full-screen content

    std::string appId_Android, interstitialAd_ID_Android, _rewarded_interstitialAd_ID_Android,
        _rewarded_VideoAd_ID_Android, bannerAd_ID_Android, mrecAd_ID_Android, appOpenAd_ID_Android;
    std::string appId_IOS, interstitialAd_ID_IOS, _rewarded_interstitialAd_ID_IOS, _rewarded_VideoAd_ID_IOS,
        bannerAd_ID_IOS, mrecAd_ID_IOS, appOpenAd_ID_IOS; // not read on Android

    std::optional<eng::AdSize> sizeVarBanner;
    std::optional<eng::AdPosition> posVarBanner;
    bool isBannerShown = false;
    std::optional<eng::AdPosition> posVarMrec;
    bool isMRECShown = false;

    void Awake() override;
    void OnDestroy() override;
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

    // Copies the Android identifiers into the active ones, then (queued) starts the SDK; `onInit` runs when
    // it reports completion, whatever the adapters say.
    void InitializeAds(std::function<void()> onInit);
    eng::AdRequest CreateAdRequest() const { return {}; }

    void RequestAndShowBannerAd(eng::AdPosition position, eng::AdSize size);
    void HideBanner();
    void DestroyBannerAd();
    bool IsBannerOnScreen() const { return isBannerShown; }
    void RequestAndShowMRECAd(eng::AdPosition position);
    void HideMREC();
    void DestroyMRECAd();
    bool IsMrecOnScreen() const { return isMRECShown; }

    void Request_Interstitials();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitial();

    void Request_RewardedAds();
    void RequestAndLoadRewardedAd();
    // `rewardCallback` runs once when the user has earned the reward, never on a failed show or early close.
    void ShowRewarded(std::function<void()> rewardCallback);
    bool IsRewardedAdAvailable() const;

    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitial(std::function<void()> rewardCallback);
    bool IsRewardedInterstitialAdAvailable() const;

    // `onAdClosed` runs when the advert loaded by this call closes.
    void RequestAndLoadAppOpen(std::function<void()> onAdClosed);
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpen();
    void DestroyAppOpenAd();

    void OpenAdInspector();
    void PrintStatus(const std::string& message);

    // The active identifier of a format (empty until InitializeAds).
    const std::string& ActiveAdUnitId(eng::AdFormat format) const;

  private:
    template <class Ad>
    void LoadFullScreen(eng::AdFormat format, const ads::AdLogLines& lines,
                        std::shared_ptr<Ad> GoogleAdMobController_Single::*slot, bool destroyBeforeLoading,
                        std::function<void(GoogleAdMobController_Single&)> afterClose);
    template <class Ad>
    void AttachFullScreenHandlers(Ad& ad, const ads::AdLogLines& lines,
                                  std::function<void(GoogleAdMobController_Single&)> afterClose);
    void RequestView(bool mrec, eng::AdPosition position, eng::AdSize size);
    // Runs `step` at the next frame on the main thread, unless this controller is gone by then.
    void Queue(std::function<void(GoogleAdMobController_Single&)> step);

    std::string appId, interstitialAd_ID, _rewarded_interstitialAd_ID, _rewarded_VideoAd_ID, bannerAd_ID,
        mrecAd_ID, appOpenAd_ID;
};
