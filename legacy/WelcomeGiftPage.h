// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The first-run gift: its claim button pays AdManager::WelcomeGiftReward coins once.
class WelcomeGiftPage : public eng::Component {
    JJ_COMPONENT(WelcomeGiftPage)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::SceneObject>, ClaimBtn);
    JJ_FIELD(eng::Ref<eng::Text>, Desc);

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, claimBtnClick)();
    // Hides the page and goes on with the manager's start-up path, which now finds the gift given.
    JJ_METHOD(void, Close)();
};
