// SPDX-License-Identifier: MIT
#pragma once
#include "kit/RewardKinds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// The coin grant that every subsystem pays coins through, and the legacy callbacks object.
class CallbacksController : public eng::Component {
    JJ_COMPONENT(CallbacksController)
public:
    JJ_INSTANCE(instance);

    // Reads stored "Coins" (0 when absent), adds `coins` and stores the sum, held within the int range. The
    // two kinds say why the coins were paid; the balance does not depend on them.
    JJ_STATIC_METHOD(void, AddCoins)(int coins, RewardDescType rewardDescType, RewardType rewardType);
    // Called by the legacy rewarded-video path; it has no behaviour.
    JJ_METHOD(void, VideoRewardCallback)(bool isRewarded);

    void OnCreated() override;
};
