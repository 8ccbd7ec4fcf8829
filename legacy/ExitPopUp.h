// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

// The exit panel that the back key opens and closes; Yes quits the app.
class ExitPopUp : public eng::Component {
    JJ_COMPONENT(ExitPopUp)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, ExitInNoNet);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::SceneObject>, YesBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, NoBtn);
    JJ_FIELD(bool, isNativeExtiOpened) = false;

    void OnCreated() override;
    void OnFrame() override;
    JJ_METHOD(void, NoClick)();
    JJ_METHOD(void, YesClick)();
};
