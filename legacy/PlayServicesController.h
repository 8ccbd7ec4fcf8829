// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string>
#include <vector>

// Google Play Games bookkeeping: the automatic sign-in check once per process and the sign-in outcome.
// No Play Games service is attached: nothing calls SignInCallback.
class PlayServicesController : public eng::Component {
    JJ_COMPONENT(PlayServicesController)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(bool, mAuthenticating) = false;
    JJ_FIELD(std::vector<int>, UnlockAchievementsInLvls);
    JJ_FIELD(std::vector<std::string>, AchievementIds) = std::vector<std::string>(10);
    JJ_FIELD(bool, IsCheckedSignIn) = false;

    void OnCreated() override;
    JJ_METHOD(void, CheckAutoSignIn)();
    JJ_METHOD(void, SignIn)();
    JJ_METHOD(void, SignInCallback)(bool success);
    JJ_METHOD(void, ShowLeaderBoards)();
    JJ_METHOD(void, ShowAchievements)() {}
    JJ_METHOD(void, SubmitScoreToLB)(int score) {}
    JJ_METHOD(void, Check_UnlockAchievement)(int LvlNo) {}
};
