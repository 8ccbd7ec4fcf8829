// SPDX-License-Identifier: MIT
#pragma once
#include "kit/RewardKinds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// Tells the player how many coins a reward paid, and offers a further video for more.
class CoinsAddedPopUp : public eng::Component {
    JJ_COMPONENT(CoinsAddedPopUp)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(eng::Ref<eng::SceneObject>, CloseBtn);
    JJ_FIELD(eng::Ref<eng::Text>, Desc);
    JJ_FIELD(eng::Ref<eng::Text>, RewardDesc);

    void OnCreated() override;
    JJ_METHOD(void, Open)(int Coins, RewardDescType rewardType);
    JJ_METHOD(void, WatchVideoClick)();
    JJ_METHOD(void, CallBackWatch)();
    JJ_METHOD(void, Close)();
};
