// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The sample flow's result pages: level complete (next level, retry or menu) and level failed.
class LevelCompleteSample : public eng::Component {
    JJ_COMPONENT(LevelCompleteSample)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::Text>, CoinsTxt);
    JJ_FIELD(int, LvlCompleteCoins) = 1000;
    JJ_FIELD(eng::Ref<eng::SceneObject>, DoubleRewardBtn);
    JJ_FIELD(int, score) = 1000;

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, Close)();
    JJ_METHOD(void, RetryBtnClick)();
    JJ_METHOD(void, NextBtnClick)();
    JJ_METHOD(void, WatchVideoDoubleReward)() {}
};
