// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/net/ImageDecode.h"
#include "platform/ui/Sprite.h"
#include "publisher/StoredCallback.h"

#include <functional>
#include <string>

// The entry point through which screens reach the publisher services: interstitial pacing by the remote
// delay, the big in-house advert in turn with network interstitials, banner requests, store, channel and
// developer pages, toasts, and downloaded pictures made displayable. The operations are class-wide and work
// from any scene; the component only has to be enabled to take over the interstitial delay when the
// settings fetch ends. Every forward tests that its target exists; a missing one makes the call do nothing.
class VexoBridge : public eng::Component {
    JJ_COMPONENT(VexoBridge)
public:
    JJ_CLASS_FIELD(std::string, urlPlayStore, "https://play.google.com/store/apps/details?id=");
    JJ_CLASS_FIELD(std::string, urlAppStore, "https://apps.apple.com/in/app/"); // for iOS builds
    JJ_CLASS_FIELD(float, lastAdsShownedTime, 0.0f);                            // game clock, seconds
    JJ_CLASS_FIELD(float, delayInAds, 0.0f);                                    // seconds
    JJ_CLASS_FIELD(int, firstAdCount, 0);
    JJ_CLASS_FIELD(StoredCallback, callBack);
    JJ_CLASS_FIELD(int, bigAdCount, 0);
    JJ_CLASS_FIELD(int, interstitialsPacedAway, 0); // asked for within delayInAds of the last one
    // Game-clock time of the last full-screen advert on screen: a network advert of any format opened, or
    // a big advert shown in turn; and how many there were.
    JJ_CLASS_FIELD(float, lastFullScreenAdTime, 0.0f);
    JJ_CLASS_FIELD(int, fullScreenAdsShown, 0);
    // The publisher's developer page on Google Play is addressed by this name; its YouTube channel by id.
    JJ_CLASS_FIELD(std::string, developerName, "Vexo Games");
    JJ_CLASS_FIELD(std::string, youTubeChannelId, "UCvexoGames0000000000000");

    JJ_STATIC_METHOD(void, ShowInterstitialAd)();
    JJ_STATIC_METHOD(void, ShowAdvanceAd)();
    JJ_STATIC_METHOD(void, ShowBigAd)();
    // One turn of the big-advert rotation for a screen that asks for no network interstitial itself: the
    // big advert on the 1st, 4th, 7th ... turn, and then only once delayInAds has passed since the last
    // full-screen advert, so it never follows another one (the first of a process always may).
    JJ_STATIC_METHOD(void, ShowBigAdInTurn)();
    JJ_STATIC_METHOD(bool, IsBigAdVisible)();
    JJ_STATIC_METHOD(void, ShowExitAds)();
    JJ_STATIC_METHOD(void, HideExitAds)();
    JJ_STATIC_METHOD(void, ShowBanner)();
    JJ_STATIC_METHOD(void, HideBanner)();
    JJ_STATIC_METHOD(bool, IsBannerVisible)();
    JJ_STATIC_METHOD(void, ShowOpenAd)();
    // Store the callback; no advert is requested.
    JJ_STATIC_METHOD(void, ShowRewardedVideo)(std::function<void()> callBack);
    JJ_STATIC_METHOD(void, ShowInterstitialRewardedVideo)(std::function<void()> callBack);
    // Run the stored callback (it stays stored).
    JJ_STATIC_METHOD(void, CallBackRewarded)();
    JJ_STATIC_METHOD(void, CallBackIRewarded)();
    JJ_STATIC_METHOD(bool, IsAdsDisable)();
    JJ_STATIC_METHOD(void, Rate)();
    JJ_STATIC_METHOD(void, ShowMoreGames)();
    JJ_STATIC_METHOD(void, ButtonYouTubeSubscribe)();
    // Shown as a toast when the publisher UI exists; otherwise dropped.
    JJ_STATIC_METHOD(void, ToastMessage)(std::string msg);
    // A copy of the picture, wrapped in a sprite over all of it, pivot in the centre.
    static eng::Sprite ConvertTextureToSprite(const eng::ImageRGBA& texture);
    // ConvertTextureToSprite by name: the texture as {"width", "height", "pixels"}, answered with the
    // sprite's size, pivot and pixels per unit (a sprite inspects as its name alone).
    JJ_STATIC_METHOD_AS("ConvertTextureToSprite", eng::SpriteDetails, SpriteOf)
    (const eng::ImageRGBA& texture);

    void OnEnabled() override;
    void OnDisabled() override;
    // Takes the interstitial delay from the current settings record, whatever the message.
    JJ_METHOD(void, GameSettingsFetchNotifies)(std::string msg);
    // Heard from the ads controller whenever a network advert opens full-screen content.
    JJ_METHOD(void, FullScreenAdOpened)();
};
