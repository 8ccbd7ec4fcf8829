// SPDX-License-Identifier: MIT
#include "legacy/RateBtnHandler.h"

#include "legacy/LegacyCalls.h"
#include "legacy/RatePage.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"

// Ties a button to the stored IsRated flag: the flag sets the button's state on start, a click
// goes to legacy::calls::Rate, and RatePage's success event turns the button off while this
// component is enabled.
void RateBtnHandler::OnEnabled() {
    eng::Ref<RateBtnHandler> self = this;
    rateSuccess_ = RatePage::RateSuccessCallBack().Subscribe([self] {
        if (RateBtnHandler* h = self.Get()) h->SuccessCallBack();
    });
}

void RateBtnHandler::OnDisabled() {
    // A disabled handler no longer hears the event; OnEnabled subscribes afresh.
    rateSuccess_.Reset();
}

void RateBtnHandler::OnStarted() {
    auto* button = sceneObject().FindComponent<eng::Button>();
    if (!button) return;
    // With nothing stored the default "false" leaves the button on; only the exact text "true"
    // turns it off.
    button->interactable = eng::StoredSettings::GetString("IsRated", "false") != "true";
    eng::Ref<RateBtnHandler> self = this;
    button->onClick.AddListener([self] {
        if (RateBtnHandler* h = self.Get()) h->RateClicked();
    });
}

void RateBtnHandler::RateClicked() {
    legacy::calls::Rate();
}

void RateBtnHandler::SuccessCallBack() {
    eng::Log::Info("RateBtnHandler: rated, the button is off");
    if (auto* button = sceneObject().FindComponent<eng::Button>()) button->interactable = false;
}

void RateBtnHandler::FailCallBack() {
    eng::Log::Info("RateBtnHandler: not rated, the button is on again");
    if (auto* button = sceneObject().FindComponent<eng::Button>()) button->interactable = true;
}
