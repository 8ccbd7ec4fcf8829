// SPDX-License-Identifier: MIT
#pragma once
// The full-screen advert objects of the mobile ads SDK stand-in: interstitial, rewarded, rewarded
// interstitial and app open. Each is loaded through its static Load, shown once, and raises its events
// through the handlers below. With MobileAds::SetRaiseAdEventsOnMainThread(true) the handlers run at
// the point the ad network raises the event; without it they run at the start of the next frame.
// Main thread only. An advert belongs to the World it was loaded in and must not outlive it.

#include "platform/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class SimulatedAdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // Loaded, never shown, not expired and not destroyed.
    bool CanShowAd() const;
    // Releases the advert; no event reaches its handlers afterwards. One on screen stays there until the
    // person closes it, and its close (or failure) still reaches its handlers.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // When it can no longer be shown (unscaled seconds), if its load set an expiry.
    std::optional<double> expiresAt() const { return expiresAt_; }

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;

protected:
    FullScreenAd(SimulatedAdNetwork& network, AdFormat format, std::string adUnitId)
        : network_(network), format_(format), adUnitId_(std::move(adUnitId)) {}
    void ShowWithReward(std::function<void(const Reward&)> onReward);

    template <class T>
    using LoadCallback = std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)>;
    template <class T> static void LoadAs(const std::string& adUnitId, LoadCallback<T> callback);

private:
    friend class SimulatedAdNetwork;
    SimulatedAdNetwork& network_;
    AdFormat format_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    double loadedAt_ = 0; // unscaled seconds
    std::optional<double> expiresAt_;
};

class InterstitialAd : public FullScreenAd {
public:
    // Made by Load; one made directly is never loaded and cannot be shown.
    InterstitialAd(SimulatedAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::Interstitial, std::move(adUnitId)) {}
    // Completes with the advert, or with no advert and maybe an error (the error says why).
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<InterstitialAd> callback);
    void Show() { ShowWithReward({}); }
};

class RewardedAd : public FullScreenAd {
public:
    // Made by Load; one made directly is never loaded and cannot be shown.
    RewardedAd(SimulatedAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::Rewarded, std::move(adUnitId)) {}
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<RewardedAd> callback);
    // `userEarnedReward` runs once, when the user has earned the reward; never on an early close or a
    // failed show.
    void Show(std::function<void(const Reward&)> userEarnedReward) {
        ShowWithReward(std::move(userEarnedReward));
    }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    // Made by Load; one made directly is never loaded and cannot be shown.
    RewardedInterstitialAd(SimulatedAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::RewardedInterstitial, std::move(adUnitId)) {}
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     LoadCallback<RewardedInterstitialAd> callback);
    void Show(std::function<void(const Reward&)> userEarnedReward) {
        ShowWithReward(std::move(userEarnedReward));
    }
};

class AppOpenAd : public FullScreenAd {
public:
    // Made by Load; one made directly is never loaded and cannot be shown.
    AppOpenAd(SimulatedAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::AppOpen, std::move(adUnitId)) {}
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> callback);
    void Show() { ShowWithReward({}); }
};

} // namespace eng
