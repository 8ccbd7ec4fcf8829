// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Listeners.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <vector>

// The rate pop-up: five stars, then Rate (4 stars or more: the store page) or Thank you.
class RatePage : public eng::Component {
    JJ_COMPONENT(RatePage)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::SceneObject>, PopUp);
    JJ_FIELD(std::vector<eng::Ref<eng::SceneObject>>, FillStars);
    JJ_FIELD(eng::Ref<eng::SceneObject>, RateBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, ThankYouBtn);
    JJ_FIELD(eng::Ref<eng::Text>, Desc);

    // The class-wide event RateSuccessCallBack, one per World.
    static eng::Listeners<>& RateSuccessCallBack();

    void OnCreated() override;
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, StarClick)(int StarCount);
    JJ_METHOD(void, ThankYouClick)();
    JJ_METHOD(void, RateClick)();
    JJ_METHOD(void, Close)();

private:
    void RaiseRateSuccess();
};
