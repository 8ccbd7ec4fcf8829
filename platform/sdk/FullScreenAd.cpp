// SPDX-License-Identifier: MIT
#include "platform/sdk/FullScreenAd.h"

#include "platform/core/World.h"
#include "platform/sdk/SimulatedAdNetwork.h"

namespace eng {

// Passes the operations of a full-screen advert on to the ad network, which decides whether it may
// load, show or be released. The typed Load calls differ only in the class they give LoadAs, which
// makes the advert up front and hands it over with the callback.
bool FullScreenAd::CanShowAd() const {
    return network_.CanShow(*this);
}

void FullScreenAd::Destroy() {
    network_.Release(*this);
}

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
    // The network shares ownership, so a shared_ptr must already hold the advert; otherwise
    // shared_from_this throws.
    network_.ShowFullScreen(shared_from_this(), std::move(onReward));
}

template <class T> void FullScreenAd::LoadAs(const std::string& adUnitId, LoadCallback<T> callback) {
    auto& network = World::Current().Get<SimulatedAdNetwork>();
    network.LoadFullScreen(
        std::make_shared<T>(network, adUnitId),
        [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // The cast back to T holds because the network returns the object made above, or null,
            // which stays null.
            if (callback) callback(std::static_pointer_cast<T>(std::move(ad)), std::move(error));
        });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&,
                          LoadCallback<InterstitialAd> callback) {
    LoadAs<InterstitialAd>(adUnitId, std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<RewardedAd> callback) {
    LoadAs<RewardedAd>(adUnitId, std::move(callback));
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&,
                                  LoadCallback<RewardedInterstitialAd> callback) {
    LoadAs<RewardedInterstitialAd>(adUnitId, std::move(callback));
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<AppOpenAd> callback) {
    LoadAs<AppOpenAd>(adUnitId, std::move(callback));
}

} // namespace eng
