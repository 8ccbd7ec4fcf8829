// SPDX-License-Identifier: MIT
#include "publisher/VexoBridge.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/ImageDecode.h"
#include "publisher/GoogleAdMobController.h"
#include "publisher/PublisherCalls.h"
#include "publisher/StoreLinks.h"
#include "publisher/VexoSettings.h"
#include "publisher/VexoUI.h"

#include <memory>

// Keeps the counters and times that pace full-screen adverts in class-wide slots, and passes
// requests on to the ads façade, the publisher UI and the page opener. Two clocks run side by
// side: ShowInterstitialAd measures delayInAds from the last interstitial it let through,
// ShowBigAdInTurn from the last full-screen advert, which FullScreenAdOpened stamps too.
// ShowAdvanceAd and ShowBigAdInTurn share bigAdCount, so a turn taken in one moves the other's
// rotation on. The component feeds this state while enabled: the settings fetch gives it the
// delay, the ads controller reports openings.
void VexoBridge::ShowInterstitialAd() {
    const float t = eng::Time::time();
    // The first interstitial of a process always passes; later ones need delayInAds of game time.
    if (firstAdCount() != 0 && t < lastAdsShownedTime() + delayInAds()) {
        ++interstitialsPacedAway();
        return;
    }
    // Tested before the count and the time are touched, so a request made without the controller
    // neither uses up the free first pass nor restarts the delay.
    if (!GoogleAdMobController::instance()) return;
    ++firstAdCount();
    lastAdsShownedTime() = eng::Time::time();
    publisher::calls::ShowInterstitial();
}

void VexoBridge::ShowAdvanceAd() {
    // Counts 0, 3 and 6 give the big advert, the turns between an interstitial. The count moves on
    // even when the interstitial is paced away.
    if (bigAdCount() % 3 == 0)
        ShowBigAd();
    else
        ShowInterstitialAd();
    ++bigAdCount();
}

void VexoBridge::ShowBigAdInTurn() {
    // The turn is spent whether or not anything is shown: if count 3 falls within the delay, the
    // next big advert is due at count 6.
    const bool due = bigAdCount()++ % 3 == 0;
    const float t = eng::Time::time();
    // With a delay of 30 and the last advert at 100, a due turn at 129 is refused and one at 130
    // goes through.
    if (!due || (fullScreenAdsShown() != 0 && t < lastFullScreenAdTime() + delayInAds())) return;
    ShowBigAd();
    // Without its picture nothing was shown, and nothing is stamped.
    if (!IsBigAdVisible()) return;
    ++fullScreenAdsShown();
    lastFullScreenAdTime() = t;
}

void VexoBridge::ShowBigAd() {
    if (VexoUI* ui = VexoUI::instance().Get()) ui->ShowBigAd();
}

bool VexoBridge::IsBigAdVisible() {
    VexoUI* ui = VexoUI::instance().Get();
    return ui && ui->IsBigAdActive();
}

void VexoBridge::ShowExitAds() {
    if (VexoUI* ui = VexoUI::instance().Get()) ui->ShowExitAd();
}

void VexoBridge::HideExitAds() {
    if (VexoUI* ui = VexoUI::instance().Get()) ui->ShowBannerIfWasShowing();
}

void VexoBridge::ShowBanner() {
    publisher::calls::ShowBottomBanner();
}

void VexoBridge::HideBanner() {}

bool VexoBridge::IsBannerVisible() {
    return false;
}

void VexoBridge::ShowOpenAd() {}

void VexoBridge::ShowRewardedVideo(std::function<void()> cb) {
    // Both rewarded requests write the same slot, so the later callback replaces the earlier one.
    callBack() = std::move(cb);
}

void VexoBridge::ShowInterstitialRewardedVideo(std::function<void()> cb) {
    callBack() = std::move(cb);
}

void VexoBridge::CallBackRewarded() {
    // A copy: the callback may store another one while it runs.
    StoredCallback stored = callBack();
    stored();
}

void VexoBridge::CallBackIRewarded() {
    CallBackRewarded();
}

bool VexoBridge::IsAdsDisable() {
    GoogleAdMobController* c = GoogleAdMobController::instance().Get();
    // Without a controller the answer is false, that is, adverts count as not disabled.
    return c && c->disableAds;
}

void VexoBridge::Rate() {
    publisher::OpenStorePage(urlPlayStore(), eng::Application::identifier());
}

void VexoBridge::ShowMoreGames() {
    if (!VexoUI::instance()) return;
    // The name may hold spaces, as the default does, so it is escaped before it joins the query.
    publisher::OpenPage("https://play.google.com/store/apps/developer?id=" +
                        eng::FormEscape(developerName()));
}

void VexoBridge::ButtonYouTubeSubscribe() {
    publisher::OpenPage("https://www.youtube.com/channel/" + eng::FormEscape(youTubeChannelId()) +
                        "?sub_confirmation=1");
}

void VexoBridge::ToastMessage(std::string msg) {
    if (VexoUI* ui = VexoUI::instance().Get()) ui->ShowToastMsg(std::move(msg));
}

eng::Sprite VexoBridge::ConvertTextureToSprite(const eng::ImageRGBA& texture) {
    // The sprite owns its own copy of the pixels, so the caller may change or drop the texture
    // afterwards.
    auto copy = std::make_shared<eng::ImageRGBA>();
    copy->width = texture.width;
    copy->height = texture.height;
    copy->pixels = texture.pixels; // 8-bit RGBA, no mip levels
    eng::Sprite sprite("", std::move(copy));
    sprite.pivot = {0.5f, 0.5f};
    return sprite;
}

eng::SpriteDetails VexoBridge::SpriteOf(const eng::ImageRGBA& texture) {
    return {ConvertTextureToSprite(texture)};
}

void VexoBridge::OnEnabled() {
    publisher::calls::OnFullScreenAdOpening(*this, "FullScreenAdOpened");
    // The handler goes through this reference and tests it, so a notification arriving after the
    // component is gone does nothing.
    eng::Ref<VexoBridge> self(this);
    VexoSettings::GameSettingsFetchNotifies(world()).Add(*this, "GameSettingsFetchNotifies",
                                                         [self](const std::string& msg) {
                                                             if (self) self->GameSettingsFetchNotifies(msg);
                                                         });
}

void VexoBridge::OnDisabled() {
    // Owner and name must be the pair given to Add in OnEnabled, as they identify the entry.
    VexoSettings::GameSettingsFetchNotifies(world()).Remove(*this, "GameSettingsFetchNotifies");
}

void VexoBridge::GameSettingsFetchNotifies(std::string) {
    delayInAds(world()) = static_cast<float>(VexoSettings::basicSettings(world()).delayInAds);
}

void VexoBridge::FullScreenAdOpened() {
    ++fullScreenAdsShown(world());
    lastFullScreenAdTime(world()) = eng::Time::time();
}
