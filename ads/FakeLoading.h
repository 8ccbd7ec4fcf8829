// SPDX-License-Identifier: MIT
#pragma once
#include "ads/EventList.h"
#include "platform/core/Component.h"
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
    eng::Ref<eng::Image> fillSlider;
    float targetFillValue = 1.0f;
    float fillingTime = 5.0f; // seconds
    float initialFillValue = 0;
    float fillStartTime = 0; // game seconds
    bool isFilling = false;
    eng::AdPosition RectBannerPosition = eng::AdPosition::Center;
    bool ShowInterOnDisable = false;
    ads::EventList Action; // runs once per completed fill

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Inspect(nlohmann::json& fields) const override;

  private:
    float Fill() const;
    void SetFill(float value);
};
