// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

#include <vector>

// The more-games strip of the level-complete screen: one of the in-house more-games items per opening,
// in turn.
class LCMoreGames : public eng::Component {
    JJ_COMPONENT(LCMoreGames)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(std::vector<eng::Ref<eng::SceneObject>>, MGList);
    JJ_FIELD(bool, IsCreatedMGList) = false;
    JJ_FIELD(int, MgListCount) = 0;

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, Close)();
    JJ_METHOD(void, CreateMGList)(int count);
    JJ_METHOD(void, SetMGList)();
    JJ_METHOD(void, MGBtnClick)(int index);
};
