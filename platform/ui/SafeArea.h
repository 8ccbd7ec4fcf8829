// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Density-independent pixels: a phone's portrait width is about 360 of them, so one is this share of
// the screen's shorter side (the advert layout measures banners the same way).
inline constexpr float kDpPerShortSide = 360;
// A standard banner's height, dp.
inline constexpr float kBannerHeightDp = 50;

// A screen's content, kept clear of a banner at the bottom of the screen on every screen size. Its
// children are laid out on the reference canvas (540 x 960 units) and stay above the bottom
// `bottomInsetDp` of it (75 units on a 540 x 960 screen): y from -480 + 75 to 480. On a screen where
// that area does not fit above the banner (a short or wide one, where the banner is taller in canvas
// units) the whole content shrinks and moves up until it does; on a taller one it stays centred in the
// room above the banner. Put it on a root object or a child of a full-screen root at the origin.
class SafeArea : public Component {
    JJ_COMPONENT(SafeArea)
public:
    float bottomInsetDp = kBannerHeightDp;

    void OnCreated() override { Fit(); }
    void OnFrame() override { Fit(); }
    // Sets the object's scale and position for the current screen size.
    void Fit();
    // Canvas units the banner takes at the bottom of the screen now, and of the reference screen.
    float InsetUnits() const;
    static float ReferenceInsetUnits(float dp = kBannerHeightDp);

    JJ_READ("bottomInsetDp", self.bottomInsetDp);
};

} // namespace eng
