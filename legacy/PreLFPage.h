// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The offer to continue before a level counts as failed; closing it opens the level-fail page.
class PreLFPage : public eng::Component {
    JJ_COMPONENT(PreLFPage)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::SceneObject>, CloseBtn);
    JJ_FIELD(eng::Ref<eng::Text>, Desc);
    JJ_FIELD(eng::Ref<eng::SceneObject>, WatchToContinueBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, ResumeAlwaysBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, ContinueBtn);

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, WatchVideoBtnClick)();
    JJ_METHOD(void, ContinueBtnClick)();
    JJ_METHOD(void, Close)();
};
