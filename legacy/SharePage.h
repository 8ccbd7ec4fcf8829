// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The share pop-up: its share button starts the native share; the close button pops in after 2.5 s.
class SharePage : public eng::Component {
    JJ_COMPONENT(SharePage)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::SceneObject>, CloseBtn);
    JJ_FIELD(eng::Ref<eng::Text>, Desc);

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, ShareClick)();
    JJ_METHOD(void, Close)();
};
