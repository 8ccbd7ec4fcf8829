// SPDX-License-Identifier: MIT
#include "game/AdsCalls.h"

#include "ads/AD_Wrapper.h"
#include "platform/sdk/AdTypes.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoShare.h"

namespace game::calls {

// Hands the game's requests to the ads, bridge and share code and passes nothing back to the
// caller, except for the stored answer from Subscribed. The advert calls look the wrapper up anew
// on each call and keep no pointer, so they notice when it comes or goes. Reward callbacks are
// moved along, never run here.
void ShowRewarded(std::function<void()> onReward) {
    // With no wrapper, `onReward` is simply dropped and never runs.
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowRewarded(std::move(onReward));
}

void ShowBottomBanner() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get())
        ads->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
}

void ShowAppOpen() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowAppOpen();
}

void ShowInterstitial() {
    if (AD_Wrapper* ads = AD_Wrapper::instance().Get()) ads->ShowInterstitial();
}

// The bridge's operations are class-wide; they test their own targets.
void ShowMoreGames() {
    VexoBridge::ShowMoreGames();
}
void Rate() {
    VexoBridge::Rate();
}
void ShareNative() {
    VexoShare::OnShareNative();
}
void ShareToGroupForCoins(std::function<void()> onPaid) {
    VexoShare::WhatsAppShare("G", std::move(onPaid));
}
void SubscribeForCoins(std::function<void()> onPaid) {
    VexoShare::OnYoutubeSubscribeBy(std::move(onPaid));
}
bool Subscribed() {
    return VexoShare::IsSubscribeChannel();
}

} // namespace game::calls
