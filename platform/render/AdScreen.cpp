// SPDX-License-Identifier: MIT
#include "platform/render/AdScreen.h"

#include "platform/core/World.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Works out where banners, a full-screen advert and the consent form sit on a screen of the given
// size, and turns taps and the back key into actions on them. CollectAdScreen reads
// ConsentPlatform and SimulatedAdNetwork afresh on each call, and the pointer functions lay the
// screen out again through it, so they must get the size used for drawing or their rectangles will
// differ. Input is tried in covering order: the consent form, then the full-screen advert, then
// banners.
Rect PlaceBanner(AdPosition position, AdSize size, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The shorter side sets the scale, so turning the screen keeps a banner's pixel size. At 360
    // dp across, a 1080x1920 screen gives 3 pixels per dp and a 320x50 banner becomes 960x150.
    const float dp = std::min(w, h) / kDpPerScreenWidth;
    const float bw = static_cast<float>(size.width) * dp, bh = static_cast<float>(size.height) * dp;
    // Starts as bottom centre, and each case below changes just the coordinates that differ from
    // that, which is why Bottom has nothing to do.
    float x = (w - bw) / 2, y = h - bh;
    switch (position) {
    case AdPosition::Top:
        y = 0;
        break;
    case AdPosition::Bottom:
        break;
    case AdPosition::TopLeft:
        x = 0, y = 0;
        break;
    case AdPosition::TopRight:
        x = w - bw, y = 0;
        break;
    case AdPosition::BottomLeft:
        x = 0;
        break;
    case AdPosition::BottomRight:
        x = w - bw;
        break;
    case AdPosition::Center:
        y = (h - bh) / 2;
        break;
    }
    return {x, y, bw, bh};
}

std::optional<ConsentFormOnScreen> PlaceConsentForm(const World& world, int width, int height) {
    const auto* consent = world.Find<ConsentPlatform>();
    if (!consent) return std::nullopt;
    const std::optional<ConsentFormView> view = consent->FormOnScreen();
    if (!view) return std::nullopt;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The form is laid out on a 540x960 grid. Taking the smaller ratio keeps the card inside the
    // screen at any shape: 1080x2400 gives min(2, 2.5) = 2 and a 920x800 card.
    const float unit = std::min(w / 540.0f, h / 960.0f);
    ConsentFormOnScreen form;
    form.title = view->title;
    form.text = view->text;
    const float cardW = 460 * unit, cardH = 400 * unit;
    form.card = {(w - cardW) / 2, (h - cardH) / 2, cardW, cardH};
    const float buttonW = 300 * unit, buttonH = 76 * unit;
    // Centred, with its lower edge 32 units above the card's. On 1080x1920 the card spans y 560 to
    // 1360, so the button starts at 1360 - 152 - 64 = 1144.
    form.answer = {(w - buttonW) / 2, form.card.y + cardH - buttonH - 32 * unit, buttonW, buttonH};
    return form;
}

} // namespace

AdScreenState CollectAdScreen(const World& world, int width, int height) {
    AdScreenState out;
    // Placed before the network lookup, so a world without an ad network still gets its form.
    out.consentForm = PlaceConsentForm(world, width, height);
    const auto* network = world.Find<SimulatedAdNetwork>();
    if (!network) return out;
    for (const BannerAdView& b : network->Banners())
        if (b.visible)
            out.banners.push_back({b.format, PlaceBanner(b.position, b.size, width, height), b.label});
    if (auto view = network->OnScreen()) {
        AdFullScreenOnScreen ad;
        ad.format = view->format;
        ad.label = view->label;
        ad.secondsLeft = view->countdownRemaining;
        ad.closable = view->closeAllowed;
        ad.rewardPending = view->rewardPending;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float unit = std::min(w / 540.0f, h / 960.0f);
        ad.card = {w * 0.08f, h * 0.2f, w * 0.84f, h * 0.5f};
        const float side = 64 * unit, margin = 16 * unit;
        // The button ends at most 80 units down, a twelfth of the height, while the card starts at
        // a fifth of it, so the two never overlap.
        ad.close = {w - side - margin, margin, side, side};
        out.fullScreen = ad;
    }
    return out;
}

bool AdTakesPointer(const World& world, Vector2 pixel, int width, int height) {
    const AdScreenState ads = CollectAdScreen(world, width, height);
    if (ads.fullScreen || ads.consentForm) return true;
    return std::any_of(ads.banners.begin(), ads.banners.end(),
                       [&](const AdBannerOnScreen& b) { return b.rect.Contains(pixel); });
}

bool BackOnAdScreen(World& world) {
    // The form is checked first and the key is swallowed, so an advert underneath it is not
    // closed.
    if (const auto* consent = world.Find<ConsentPlatform>(); consent && consent->FormOnScreen()) return true;
    auto* network = world.Find<SimulatedAdNetwork>();
    if (!network || !network->OnScreen()) return false;
    // The result does not depend on whether the advert really closes: the key is taken either way.
    network->UserClose();
    return true;
}

bool TapAdScreen(World& world, Vector2 pixel, int width, int height) {
    const AdScreenState ads = CollectAdScreen(world, width, height);
    if (ads.consentForm) {
        // Get is enough here, since a form is collected only when the world has a ConsentPlatform.
        if (ads.consentForm->answer.Contains(pixel)) world.Get<ConsentPlatform>().AnswerForm();
        return true; // the form covers the app and any advert
    }
    auto* network = world.Find<SimulatedAdNetwork>();
    if (!network) return false;
    if (ads.fullScreen) {
        if (ads.fullScreen->close.Contains(pixel))
            network->UserClose(); // refused while the countdown runs
        else if (ads.fullScreen->card.Contains(pixel))
            network->UserClick();
        return true; // the advert covers the game
    }
    // Walks backwards so that where banners overlap, the last in the list, drawn on top when they
    // are drawn in order, takes the tap.
    for (auto it = ads.banners.rbegin(); it != ads.banners.rend(); ++it)
        if (it->rect.Contains(pixel)) {
            network->UserClickBanner(it->format);
            return true;
        }
    return false;
}

std::string AdRewardNote(const AdFullScreenOnScreen& ad) {
    // Must come before the rewardPending test: an advert without a reward has nothing pending
    // either and would be announced as earned.
    if (!IsRewardedFormat(ad.format)) return "";
    if (!ad.rewardPending) return "Reward earned: close to collect";
    // Rounds up, so 0.3 s left shows as 1 rather than 0 while the reward is still pending.
    const int left = static_cast<int>(std::ceil(ad.secondsLeft));
    return "Watch " + std::to_string(left) + " s more for the reward (closing now forfeits it)";
}

} // namespace eng
