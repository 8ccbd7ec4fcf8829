// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

// The level-failed page: it registers itself and hides on creation, Open shows it, and Close or
// retry loads a scene.
class LevelFailSample : public eng::Component {
    JJ_COMPONENT(LevelFailSample)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, Close)();
    JJ_METHOD(void, RetryBtnClick)();
};
