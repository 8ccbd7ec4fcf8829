// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Listeners.h"

// A rate button on another screen: it opens the store page and stays off once the game is rated.
class RateBtnHandler : public eng::Component {
    JJ_COMPONENT(RateBtnHandler)
public:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStarted() override;
    JJ_METHOD(void, RateClicked)();
    JJ_METHOD(void, SuccessCallBack)();
    JJ_METHOD(void, FailCallBack)();

private:
    eng::Subscription rateSuccess_; // while enabled
};
