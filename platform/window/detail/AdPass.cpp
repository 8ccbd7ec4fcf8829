// SPDX-License-Identifier: MIT
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/Passes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng::detail {
namespace {

// Paints the advert and consent screens described by AdScreenState through a Painter, keeping no
// state of its own. DrawAdScreen is the way in: banners go first, then the full-screen advert,
// then the consent form, so each later layer covers the earlier ones. The rectangles in the state
// are used as pixels as they stand, while fixed sizes are canvas units multiplied by the scale.
// Text sizes mostly pass through Px, which rounds and then holds them at 8 or more: 22 units at a
// scale of 0.25 round to 6 and come back as 8.
int Px(float canvasUnits, const CanvasMetrics& m) {
    return std::max(8, static_cast<int>(std::lround(canvasUnits * m.scale)));
}

// A value without a case here gets the empty title, which DrawText skips.
const char* Title(AdFormat f) {
    switch (f) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::MediumRectangle:
        return "Medium rectangle";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded video";
    case AdFormat::RewardedInterstitial:
        return "Rewarded interstitial";
    case AdFormat::AppOpen:
        return "App open";
    }
    return "";
}

const Color kInk{0.12f, 0.12f, 0.14f, 1};
const Color kAccent{0.16f, 0.45f, 0.9f, 1};
const Color kBadge{0.98f, 0.78f, 0.1f, 1};

// Only the position of `at` is read, so callers pass it with no size. The tag's size follows from
// `side`: 30 gives a tag 42 by 30 with 21-pixel text.
void Badge(Painter& p, const Rect& at, float side) {
    const Rect tag{at.x, at.y, side * 1.4f, side};
    p.FillRect(tag, kBadge);
    p.DrawText("Ad", static_cast<int>(side * 0.7f), tag, TextAnchor::MiddleCenter, kInk, false,
               FontFace::SansBold);
}

// The full-screen advert: its card over a dark screen, the corner control and the footer.
void DrawFullScreen(Painter& p, const AdFullScreenOnScreen& ad, const CanvasMetrics& m) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // Opaque, so the banners painted before it disappear.
    p.FillRect({0, 0, w, h}, {0.06f, 0.07f, 0.1f, 1});
    const Rect& card = ad.card;
    p.FillRoundedRect(card, 24 * m.scale, {0.95f, 0.96f, 0.98f, 1});
    Badge(p, {card.x + 14 * m.scale, card.y + 14 * m.scale, 0, 0}, 30 * m.scale);
    // The label, the format's title and the note take separate bands of the card, at 10-40%,
    // 42-54% and 60-90% of its height.
    p.DrawText(ad.label.empty() ? "Test Ad" : ad.label, Px(64, m),
               {card.x, card.y + card.height * 0.1f, card.width, card.height * 0.3f},
               TextAnchor::MiddleCenter, kInk, false, FontFace::SansBold);
    p.DrawText(Title(ad.format), Px(30, m),
               {card.x, card.y + card.height * 0.42f, card.width, card.height * 0.12f},
               TextAnchor::MiddleCenter, kAccent, false);
    const std::string note = AdRewardNote(ad);
    if (!note.empty())
        p.DrawText(note, Px(24, m),
                   {card.x + card.width * 0.06f, card.y + card.height * 0.6f, card.width * 0.88f,
                    card.height * 0.3f},
                   TextAnchor::MiddleCenter, kInk);
    // The corner control: the countdown while the advert may not be closed, else the close button.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft)));
    // `left` is rounded up, so 4.2 seconds read as 5 and 0 appears only when no time remains. The
    // X depends on `closable` alone, not on the count reaching 0.
    if (ad.closable) {
        p.FillEllipse(ad.close, {0.95f, 0.95f, 0.95f, 1});
        p.DrawText("X", Px(34, m), ad.close, TextAnchor::MiddleCenter, kInk, false, FontFace::SansBold);
    } else {
        p.FillEllipse(ad.close, {0.3f, 0.3f, 0.34f, 1});
        p.DrawText(std::to_string(left), Px(30, m), ad.close, TextAnchor::MiddleCenter, {1, 1, 1, 1}, false,
                   FontFace::SansBold);
    }
    // Uses the same rounded count as the corner control, so the two agree.
    const std::string footer =
        ad.closable ? "Tap X to close" : "You can close the ad in " + std::to_string(left) + " s";
    p.DrawText(footer, Px(22, m), {0, h * 0.78f, w, h * 0.06f}, TextAnchor::MiddleCenter,
               {0.8f, 0.8f, 0.85f, 1}, false);
}

// The consent form as the messaging SDK shows it: the app dimmed under a white card with the title, the
// text and the button that answers it.
void DrawConsentForm(Painter& p, const ConsentFormOnScreen& form, const CanvasMetrics& m) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.FillRect({0, 0, w, h}, {0, 0, 0, 0.6f});
    const Rect& card = form.card;
    p.FillRoundedRect(card, 20 * m.scale, {1, 1, 1, 1});
    const float pad = 32 * m.scale;
    p.DrawText(form.title, Px(40, m), {card.x + pad, card.y + pad, card.width - 2 * pad, 56 * m.scale},
               TextAnchor::MiddleLeft, kInk, false, FontFace::SansBold);
    // At a scale of 1 the title's box runs from 32 to 88 pixels below the card's top and the text
    // starts at 104, a gap of 16.
    const float textTop = card.y + pad + 72 * m.scale;
    // The text's box ends one `pad` above the button.
    p.DrawText(form.text, Px(26, m),
               {card.x + pad, textTop, card.width - 2 * pad, form.answer.y - textTop - pad},
               TextAnchor::UpperLeft, kInk);
    // Half the height as the radius makes the button's ends round.
    p.FillRoundedRect(form.answer, form.answer.height / 2, kAccent);
    p.DrawText("Consent", Px(30, m), form.answer, TextAnchor::MiddleCenter, {1, 1, 1, 1}, false,
               FontFace::SansBold);
}

} // namespace

void DrawAdScreen(Painter& p, const AdScreenState& ads, const CanvasMetrics& m) {
    for (const AdBannerOnScreen& b : ads.banners) {
        if (b.rect.width <= 0 || b.rect.height <= 0) continue;
        p.FillRect(b.rect, {0.97f, 0.97f, 0.97f, 1});
        p.OutlineRect(b.rect, std::max(1.0f, m.scale * 2), kAccent);
        // At a scale of 1 a banner 50 pixels high gets a badge of 20, one 250 high the limit of
        // 26.
        const float side = std::min(b.rect.height * 0.4f, 26 * m.scale);
        Badge(p, {b.rect.x + 3 * m.scale, b.rect.y + 3 * m.scale, 0, 0}, side);
        // A plain banner gives its label the whole height; other formats keep it in the upper
        // half, leaving room below for the format's title.
        const Rect body{b.rect.x, b.rect.y, b.rect.width,
                        b.format == AdFormat::Banner ? b.rect.height : b.rect.height * 0.5f};
        p.DrawText(b.label.empty() ? "Test Ad" : b.label,
                   std::max(8, static_cast<int>(std::min(body.height * 0.42f, 40 * m.scale))), body,
                   TextAnchor::MiddleCenter, kInk, false, FontFace::SansBold);
        if (b.format != AdFormat::Banner)
            p.DrawText(Title(b.format), Px(22, m),
                       {b.rect.x, b.rect.y + b.rect.height * 0.5f, b.rect.width, b.rect.height * 0.3f},
                       TextAnchor::MiddleCenter, kAccent, false);
    }
    if (ads.fullScreen) DrawFullScreen(p, *ads.fullScreen, m);
    if (ads.consentForm) DrawConsentForm(p, *ads.consentForm, m);
}

} // namespace eng::detail
