// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string_view>

// The button handlers of the social strip and the Play Games buttons: each registers BuyClicked as its
// button's click handler on start, and BuyClicked writes its diagnostic line.
class SocialBtnHandler : public eng::Component {
    JJ_COMPONENT(SocialBtnHandler)
public:
    void OnStarted() override;
    JJ_METHOD(void, BuyClicked)();

protected:
    virtual std::string_view ClickLine() const { return "--- Show Leaderboards click"; }
};

#define JJ_SOCIAL_HANDLER(Name)                                                                              \
    class Name : public SocialBtnHandler {                                                                   \
        JJ_COMPONENT(Name)                                                                                   \
    public:                                                                                                  \
        JJ_FIELD(int, RewardCoins) = 0;                                                                      \
    };
JJ_SOCIAL_HANDLER(FBLikeHandler)
JJ_SOCIAL_HANDLER(FBShareHandler)
JJ_SOCIAL_HANDLER(InstagramFollowHandler)
JJ_SOCIAL_HANDLER(TwitterFollowHandler)
JJ_SOCIAL_HANDLER(YoutubeSubscribeHandler)
#undef JJ_SOCIAL_HANDLER

class ShowLBHandler : public SocialBtnHandler {
    JJ_COMPONENT(ShowLBHandler)
};

class ShowAchHandler : public SocialBtnHandler {
    JJ_COMPONENT(ShowAchHandler)
protected:
    std::string_view ClickLine() const override { return "--- Show Achievements click"; }
};
