// SPDX-License-Identifier: MIT
#pragma once
// The ad network behind the mobile ads SDK stand-in, for one World. Tests and the drive interface
// script what loads of each format do (fill, latency, load errors, show failures, expiry); the desktop
// app draws what it puts on screen (OnScreen, Banners) and hands it the person's actions.
//
// Time: load latency, expiry and the full-screen countdown run on the unscaled clock, so a paused game
// (time scale 0) does not stop adverts.
// Events: every callback to the app (load completions, advert events, initialisation, rewards) goes
// through Raise: at once with the main-thread option on, else at the start of the next frame.
// No network (the World's AppService reachability): a load requested then fails at the next frame with
// the network error (code 2), and one in flight when the network goes away fails at its completion;
// adverts already loaded still show, as the real SDK's cached ones do.

#include "platform/core/Service.h"
#include "platform/sdk/AdTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class BannerView;
class FullScreenAd;
class World;

// What the loads (and shows) of one format do from now on.
struct AdLoadScript {
    bool fill = true;
    double latency = 0.3;              // seconds from the load call to its completion
    std::string error;                 // non-empty: loads fail with this message
    std::string showError;             // non-empty: shows fail with this message
    std::optional<double> expireAfter; // seconds after loading from which the advert can't be shown
    double countdown = 5;              // full screen: seconds until close (or, rewarded, the reward)
};

// The full-screen advert on screen, for the renderer.
struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    double countdownRemaining = 0; // seconds
    bool rewardPending = false;    // a rewarded format whose reward is not yet earned
    bool closeAllowed =
        false; // rewarded formats: always (leaving early forfeits); others: after the countdown
    std::string label = "Test Ad";
};

// One banner view, for the renderer: draw it when visible.
struct BannerAdView {
    AdFormat format = AdFormat::Banner; // Banner or MediumRectangle
    AdPosition position = AdPosition::Bottom;
    AdSize size; // dp
    bool loaded = false;
    bool visible = false; // loaded and neither hidden nor destroyed
    std::string label = "Test Ad";
};

class SimulatedAdNetwork : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 50};
    explicit SimulatedAdNetwork(World& world);
    ~SimulatedAdNetwork() override;

    // ---- the script
    AdLoadScript& Script(AdFormat format) { return scripts_[static_cast<size_t>(format)]; }
    std::string clickUrl = "https://www.example.com/test-ad";
    Reward reward{"Reward", 10};
    std::optional<std::string> inspectorError; // set: the ad inspector fails to open with it

    // ---- what the renderer draws
    std::optional<FullScreenAdView> OnScreen() const;
    std::vector<BannerAdView> Banners() const;

    // ---- the person's actions (false when there is nothing to act on or it is not allowed yet)
    bool UserClose();
    // Earns the reward (rewarded formats) and closes.
    bool UserEarnReward();
    // Records a click and opens the advertiser's address; the advert stays on screen.
    bool UserClick();
    bool UserClickBanner(AdFormat format);
    // The advert on screen fails: it leaves the screen with a failed-to-show event instead of a close.
    bool FailOnScreen(std::string message = "The ad failed to show.");
    // A paid event on the newest live advert (or view) of the format.
    bool RaisePaid(AdFormat format, AdValue value);

    // ---- counts, for tests and the drive interface
    int LoadsRequested(AdFormat format) const { return loadsRequested_[static_cast<size_t>(format)]; }
    int LoadsInFlight(AdFormat format) const;
    int ShowsRequested(AdFormat format) const { return showsRequested_[static_cast<size_t>(format)]; }
    // Loads that came back with an advert; impressions recorded (full screen: shows that reached the
    // screen; banners: loads while shown).
    int LoadsFilled(AdFormat format) const { return loadsFilled_[static_cast<size_t>(format)]; }
    int Impressions(AdFormat format) const { return impressions_[static_cast<size_t>(format)]; }
    bool initialized() const { return initialized_; }
    bool eventsOnMainThread() const { return eventsOnMainThread_; }
    size_t QueuedEvents() const { return deferred_.size(); }

    // ---- the SDK side (MobileAds, FullScreenAd, BannerView)
    void SetEventsOnMainThread(bool on) { eventsOnMainThread_ = on; }
    void Raise(std::function<void()> event);
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);
    using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;
    void LoadFullScreen(std::shared_ptr<FullScreenAd> ad, FullScreenLoaded done);
    void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward);
    bool CanShow(const FullScreenAd& ad) const;
    void Release(FullScreenAd& ad);
    void Track(const std::shared_ptr<BannerView>& view);
    void LoadBanner(BannerView& view);
    void HideBanner(BannerView& view);
    void ShowBanner(BannerView& view);
    void DestroyBanner(BannerView& view);

    void OnStage(World& world, FrameStage stage) override;

private:
    struct PendingLoad {
        double due;
        AdLoadScript script;
        std::shared_ptr<FullScreenAd> ad; // full screen
        FullScreenLoaded done;
        std::weak_ptr<BannerView> view; // banner
        uint64_t viewSeq = 0;
        bool offline = false; // requested while the network was unreachable
    };
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        std::function<void(const Reward&)> onReward;
        double shownAt;
        double countdown;
        bool rewarded = false;
        bool released = false; // destroyed by the app while on screen: it goes when it leaves the screen
    };

    double Now() const;
    bool Online() const;
    PendingLoad Pending(const AdLoadScript& script) const;
    std::optional<LoadAdError> LoadError(const PendingLoad& load, const std::string& adUnitId) const;
    void CompleteLoad(PendingLoad& load);
    void CompleteBannerLoad(PendingLoad& load);
    void GrantReward();
    void FailShow(const std::shared_ptr<FullScreenAd>& ad, std::string message);
    void RaiseOn(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> event);
    void RaiseOn(const std::shared_ptr<BannerView>& view, std::function<void(BannerView&)> event);
    std::optional<LoadAdError> CheckAdUnit(const std::string& adUnitId) const;

    World& world_;
    std::array<AdLoadScript, 6> scripts_{};
    std::array<int, 6> loadsRequested_{};
    std::array<int, 6> showsRequested_{};
    std::array<int, 6> loadsFilled_{};
    std::array<int, 6> impressions_{};
    bool eventsOnMainThread_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void(const InitializationStatus&)>> initWaiters_;
    std::vector<std::function<void()>> deferred_;
    std::vector<PendingLoad> pending_;
    std::vector<std::weak_ptr<FullScreenAd>> liveAds_;
    std::vector<std::weak_ptr<BannerView>> views_;
    std::optional<Showing> showing_;
};

} // namespace eng
