// SPDX-License-Identifier: MIT
#pragma once
#include "platform/sdk/AdTypes.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SafeArea.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

// What the simulated ad network and the consent platform show on the screen at a moment, laid out for a
// screen of some size: the renderer draws it over everything else and the window sends taps on it back to
// them.
// Rectangles are in screen pixels, y down from the top-left corner.
struct AdBannerOnScreen {
    AdFormat format = AdFormat::Banner;
    Rect rect;
    std::string label;
};

struct AdFullScreenOnScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string label;          // "Test Ad"
    double secondsLeft = 0;     // of the countdown
    bool closable = false;      // the close button works now
    bool rewardPending = false; // a rewarded advert whose reward is still to come
    Rect card;                  // the advert itself (a tap on it is a click)
    Rect close;                 // the close button, or the countdown in its place
};

// The consent form while it waits for the person's answer: over the app and any advert, taking every tap;
// its button answers it.
struct ConsentFormOnScreen {
    std::string title;
    std::string text;
    Rect card;
    Rect answer; // the "Consent" button
};

struct AdScreenState {
    std::vector<AdBannerOnScreen> banners; // shown ones only, in the order they were made
    std::optional<AdFullScreenOnScreen> fullScreen;
    std::optional<ConsentFormOnScreen> consentForm;
    bool empty() const { return banners.empty() && !fullScreen && !consentForm; }
};

// Banner sizes are in density-independent pixels; a phone's portrait width is about 360 of them, so
// one is this share of the screen's shorter side.
inline constexpr float kDpPerScreenWidth = kDpPerShortSide; // the UI's safe area reserves the same

// The adverts and the consent form on screen in this world now, laid out for width x height pixels
// (nothing of a service the world does not have).
AdScreenState CollectAdScreen(const World& world, int width, int height);

// A tap (released at `pixel`) as the person's action on an advert: the close button closes a
// closable full-screen advert, a tap on its card or on a banner is a click; on the consent form, its
// button answers it. True when an advert or the form took the tap, so the game must not see it.
bool TapAdScreen(World& world, Vector2 pixel, int width, int height);

// Whether a press at `pixel` belongs to an advert (a full-screen one, like the consent form, covers
// everything) rather than the game.
bool AdTakesPointer(const World& world, Vector2 pixel, int width, int height);
// The back key while a full-screen advert is up closes it if it may be closed; while the consent form
// is up it does nothing (the form waits for its answer). True when either was up (the game must not see
// the key then).
bool BackOnAdScreen(World& world);

// The note a full-screen advert shows about its reward ("" for adverts without one).
std::string AdRewardNote(const AdFullScreenOnScreen& ad);

} // namespace eng
