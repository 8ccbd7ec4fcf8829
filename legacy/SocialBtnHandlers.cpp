// SPDX-License-Identifier: MIT
#include "legacy/SocialBtnHandlers.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

// Hooks this component to the Button on its own object, so that a click logs the ClickLine of the
// actual class; without a Button nothing is registered.
void SocialBtnHandler::OnStarted() {
    auto* button = sceneObject().FindComponent<eng::Button>();
    if (!button) return;
    eng::Ref<SocialBtnHandler> self = this;
    button->onClick.AddListener([self] {
        if (SocialBtnHandler* h = self.Get()) h->BuyClicked();
    });
}

void SocialBtnHandler::BuyClicked() {
    eng::Log::Info(ClickLine());
}
