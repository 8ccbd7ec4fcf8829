// SPDX-License-Identifier: MIT
#include "ads/FakeLoading.h"

#include "ads/AD_Wrapper.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace {
AD_Wrapper* Facade() {
    AD_Wrapper* w = AD_Wrapper::instance().Get();
    if (!w) eng::Log::Error("FakeLoading: no AD_Wrapper is registered; the advert step was skipped.");
    return w;
}
} // namespace

float FakeLoading::Fill() const {
    return fillSlider ? fillSlider->fillAmount : 0.0f;
}

void FakeLoading::SetFill(float value) {
    if (eng::Image* image = fillSlider.Get()) image->fillAmount = value;
}

void FakeLoading::OnEnabled() {
    initialFillValue = 0;
    SetFill(0);
    isFilling = true;
    fillStartTime = static_cast<float>(world().clock().time());
    if (AD_Wrapper* w = Facade()) w->ShowMREC(RectBannerPosition);
}

void FakeLoading::OnFrame() {
    if (!isFilling) return;
    const float elapsed = static_cast<float>(world().clock().time()) - fillStartTime;
    if (Fill() != targetFillValue) {
        const float progress = fillingTime > 0 ? eng::Mathf::Clamp01(elapsed / fillingTime) : 1.0f;
        SetFill(initialFillValue + progress * (targetFillValue - initialFillValue));
    }
    // Checked whether or not the bar still moves, so a bar that reaches its target early still completes.
    if (elapsed < fillingTime) return;
    SetFill(targetFillValue);
    sceneObject().SetShown(false); // hides the medium rectangle at once (OnDisabled)
    if (ShowInterOnDisable)
        if (AD_Wrapper* w = Facade()) w->ShowInterstitial();
    Action.Invoke();
    isFilling = false;
}

void FakeLoading::OnDisabled() {
    // While everything is torn down the façade may already be gone; that is no fault.
    if (AD_Wrapper* w = AD_Wrapper::instance().Get())
        w->HideMREC();
    else if (!sceneObject().IsDestroying())
        Facade();
}
