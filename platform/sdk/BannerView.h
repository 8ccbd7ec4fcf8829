// SPDX-License-Identifier: MIT
#pragma once
// A banner view of the mobile ads SDK stand-in: a standard banner or a medium rectangle at one of the
// SDK's positions. It goes on screen by itself when its load completes (unless hidden), stays until hidden
// or destroyed, and raises its events through the handlers below (delivered like FullScreenAd's).
// Main thread only. A view belongs to the World it was made in and must not outlive it.

#include "platform/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class SimulatedAdNetwork;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // A new view in the current World, not yet loading.
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the view off screen for good and drops a load in progress; no event follows.
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // A medium rectangle when its size is the SDK's medium-rectangle size, else a banner.
    AdFormat format() const;
    bool IsLoaded() const { return loaded_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsOnScreen() const { return loaded_ && !hidden_ && !destroyed_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;

private:
    friend class SimulatedAdNetwork;
    BannerView(SimulatedAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
        : network_(network), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

    SimulatedAdNetwork& network_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    uint64_t loadSeq_ = 0; // the load in progress; a newer load or Destroy makes older ones void
};

} // namespace eng
