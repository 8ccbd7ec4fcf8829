// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdTypes.h"

namespace eng {
class Image;
}

// A timed fake loading screen: while its object is active a progress bar fills over `fillingTime` seconds of
// game time (which stands still while the game is paused) with a medium-rectangle advert on screen; then the
// screen deactivates itself, optionally asks for an interstitial and runs `Action`.
class FakeLoading : public eng::Component {
    JJ_COMPONENT(FakeLoading)
public:
    JJ_FIELD(eng::Ref<eng::Image>, fillSlider);
    JJ_SETTING(float, targetFillValue, "fakeLoadingTargetFillValue") = 1.0f;
    JJ_SETTING(float, fillingTime, "fakeLoadingFillingTime") = 5.0f; // seconds
    JJ_FIELD(float, initialFillValue) = 0;
    JJ_FIELD(float, fillStartTime) = 0; // game seconds
    JJ_FIELD(bool, isFilling) = false;
    JJ_FIELD(eng::AdPosition, RectBannerPosition) = eng::AdPosition::Center;
    JJ_SETTING(bool, ShowInterOnDisable, "fakeLoadingShowInterOnDisable") = false;
    JJ_FIELD(eng::Event, Action); // runs once per completed fill

    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    float Fill() const;
    JJ_READ("fill", self.Fill());
    void SetFill(float value);
};
