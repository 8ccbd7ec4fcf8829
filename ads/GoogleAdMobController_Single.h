// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdTypes.h"

#include <array>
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

    JJ_INSTANCE(instance);

    // How long a loaded app-open advert may be shown, in seconds.
    JJ_FIELD(const double, APPOPEN_TIMEOUT) = 4 * 60 * 60;
    // Wall-clock seconds since the epoch after which the held app-open advert is no longer shown.
    JJ_FIELD(std::optional<double>, appOpenExpireTime);
    std::shared_ptr<eng::AppOpenAd> appOpenAd;
    std::shared_ptr<eng::BannerView> bannerView;
    std::shared_ptr<eng::BannerView> mrecView;
    std::shared_ptr<eng::InterstitialAd> interstitialAd;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
    std::shared_ptr<eng::RewardedInterstitialAd> rewardedInterstitialAd;

    // Advert objects inspect as null or their state (held and showable; a view's place, size, loaded,
    // hidden).
    JJ_READ_JSON("appOpenAd", self.SlotState(eng::AdFormat::AppOpen, out));
    JJ_READ_JSON("bannerView", self.ViewState(false, out));
    JJ_READ_JSON("mrecView", self.ViewState(true, out));
    JJ_READ_JSON("interstitialAd", self.SlotState(eng::AdFormat::Interstitial, out));
    JJ_READ_JSON("rewardedAd", self.SlotState(eng::AdFormat::Rewarded, out));
    JJ_READ_JSON("rewardedInterstitialAd", self.SlotState(eng::AdFormat::RewardedInterstitial, out));

    JJ_FIELD(eng::Event, OnAdLoadedEvent);       // a banner or medium rectangle loaded
    JJ_FIELD(eng::Event, OnAdFailedToLoadEvent); // a banner or medium rectangle failed to load
    JJ_FIELD(eng::Event, OnAdOpeningEvent);      // any format opened full-screen content
    JJ_FIELD(eng::Event, OnAdClosedEvent);       // any format closed its full-screen content

    // Installation settings, one per identifier; the iOS ones are not read on Android.
    JJ_SETTING(std::string, appId_Android, "appId_Android");
    JJ_SETTING(std::string, interstitialAd_ID_Android, "interstitialAd_ID_Android");
    JJ_SETTING(std::string, _rewarded_interstitialAd_ID_Android, "_rewarded_interstitialAd_ID_Android");
    JJ_SETTING(std::string, _rewarded_VideoAd_ID_Android, "_rewarded_VideoAd_ID_Android");
    JJ_SETTING(std::string, bannerAd_ID_Android, "bannerAd_ID_Android");
    JJ_SETTING(std::string, mrecAd_ID_Android, "mrecAd_ID_Android");
    JJ_SETTING(std::string, appOpenAd_ID_Android, "appOpenAd_ID_Android");
    JJ_SETTING(std::string, appId_IOS, "appId_IOS");
    JJ_SETTING(std::string, interstitialAd_ID_IOS, "interstitialAd_ID_IOS");
    JJ_SETTING(std::string, _rewarded_interstitialAd_ID_IOS, "_rewarded_interstitialAd_ID_IOS");
    JJ_SETTING(std::string, _rewarded_VideoAd_ID_IOS, "_rewarded_VideoAd_ID_IOS");
    JJ_SETTING(std::string, bannerAd_ID_IOS, "bannerAd_ID_IOS");
    JJ_SETTING(std::string, mrecAd_ID_IOS, "mrecAd_ID_IOS");
    JJ_SETTING(std::string, appOpenAd_ID_IOS, "appOpenAd_ID_IOS");

    JJ_FIELD(std::optional<eng::AdSize>, sizeVarBanner);
    JJ_FIELD(std::optional<eng::AdPosition>, posVarBanner);
    JJ_FIELD(bool, isBannerShown) = false;
    JJ_FIELD(std::optional<eng::AdPosition>, posVarMrec);
    JJ_FIELD(bool, isMRECShown) = false;

    void OnCreated() override;
    void OnDestroyed() override;
    // Runs the load retries that are due (unscaled clock, so a paused game still gets its adverts).
    void OnFrame() override;

    // Copies the Android identifiers into the active ones, then (queued) starts the SDK; `onInit` runs when
    // it reports completion, whatever the adapters say.
    JJ_METHOD(void, InitializeAds)(std::function<void()> onInit);
    JJ_METHOD(eng::AdRequest, CreateAdRequest)() const { return {}; }

    // By name: the position as its number (top 0 ... centre 6), the size as [width, height].
    JJ_METHOD(void, RequestAndShowBannerAd)(eng::AdPosition position, eng::AdSize size);
    JJ_METHOD(void, HideBanner)();
    JJ_METHOD(void, DestroyBannerAd)();
    JJ_METHOD(bool, IsBannerOnScreen)() const { return isBannerShown; }
    JJ_METHOD(void, RequestAndShowMRECAd)(eng::AdPosition position);
    JJ_METHOD(void, HideMREC)();
    JJ_METHOD(void, DestroyMRECAd)();
    JJ_METHOD(bool, IsMrecOnScreen)() const { return isMRECShown; }

    JJ_METHOD(void, Request_Interstitials)();
    JJ_METHOD(void, RequestAndLoadInterstitialAd)();
    JJ_METHOD(void, ShowInterstitial)();

    JJ_METHOD(void, Request_RewardedAds)();
    JJ_METHOD(void, RequestAndLoadRewardedAd)();
    // `rewardCallback` runs once when the user has earned the reward, never on a failed show or early close.
    JJ_METHOD(void, ShowRewarded)(std::function<void()> rewardCallback);
    JJ_METHOD(bool, IsRewardedAdAvailable)() const;

    JJ_METHOD(void, RequestAndLoadRewardedInterstitialAd)();
    // By name, without a callback: the reward is only logged.
    JJ_CALL_AS("ShowRewardedInterstitial", ShowRewardedInterstitialByName);
    bool ShowRewardedInterstitialByName(std::span<const eng::Arg> args);
    void ShowRewardedInterstitial(std::function<void()> rewardCallback);
    JJ_METHOD(bool, IsRewardedInterstitialAdAvailable)() const;

    // `onAdClosed` runs when the advert loaded by this call closes.
    JJ_METHOD(void, RequestAndLoadAppOpen)(std::function<void()> onAdClosed);
    JJ_METHOD(bool, IsAppOpenAdAvailable)() const;
    JJ_METHOD(void, ShowAppOpen)();
    JJ_METHOD(void, DestroyAppOpenAd)();

    JJ_METHOD(void, OpenAdInspector)();
    JJ_METHOD(void, PrintStatus)(const std::string& message);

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
    // A failed full-screen load is tried again after a wait that doubles with each failure in a row.
    void ScheduleRetry(eng::AdFormat format);
    void Retry(eng::AdFormat format);
    struct LoadRetry {
        int failures = 0;
        std::optional<double> due; // unscaled seconds
    };
    std::array<LoadRetry, 6> retries_{};
    std::function<void()> appOpenClosed_; // the close callback of the app-open load, for its retries

    JJ_FIELD(std::string, appId);
    JJ_FIELD(std::string, interstitialAd_ID);
    JJ_FIELD(std::string, _rewarded_interstitialAd_ID);
    JJ_FIELD(std::string, _rewarded_VideoAd_ID);
    JJ_FIELD(std::string, bannerAd_ID);
    JJ_FIELD(std::string, mrecAd_ID);
    JJ_FIELD(std::string, appOpenAd_ID);

public:
    void SlotState(eng::AdFormat format, nlohmann::json& out) const;
    void ViewState(bool mrec, nlohmann::json& out) const;
};
