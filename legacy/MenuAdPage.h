// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

// The menu advert: fades in 1 s after it is asked for, its close button grows in 2.5 s later.
class MenuAdPage : public eng::Component {
    JJ_COMPONENT(MenuAdPage)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::Image>, MenuAdImg);
    JJ_FIELD(eng::Ref<eng::SceneObject>, CloseBtn);

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, showMenuAd)();
    JJ_METHOD(void, MenuAdClick)();
    JJ_METHOD(void, Close)();
    JJ_METHOD(void, SetMenuAdTexture)() {}
};
