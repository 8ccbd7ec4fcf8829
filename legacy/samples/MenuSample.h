// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

// The sample flow's menu, with its own coin balance "MyCoins" (100 when absent).
class MenuSample : public eng::Component {
    JJ_COMPONENT(MenuSample)
public:
    // May be unset: the balance is then still stored, just not shown.
    JJ_FIELD(eng::Ref<eng::Text>, CoinsTxt);

    void OnStarted() override;
    JJ_METHOD(void, PlayClick)();
    JJ_METHOD(void, WatchVideo)();
    // Runs from the callback that WatchVideo hands over; calling it directly grants the 1000 coins
    // without a video.
    JJ_METHOD(void, CallBackWatchVideo)();
    JJ_METHOD(void, MoreGamesClick)();
    JJ_METHOD(void, LoadIronSourceAd)();
    // From here down the bodies are empty, so a button wired to one of these does nothing.
    JJ_METHOD(void, LBClick)() {}
    JJ_METHOD(void, ACHClick)() {}
    JJ_METHOD(void, FBLoginClick)() {}
    JJ_METHOD(void, FBShareClick)() {}
    JJ_METHOD(void, SubmitScore)() {}
    JJ_METHOD(void, ShowAd)() {}
    JJ_METHOD(void, ShowRewardVideoAd)() {}
    JJ_METHOD(void, ValidateIronSource)() {}
    JJ_METHOD(void, ShowIronSourceAd)() {}
    JJ_METHOD(void, ShowIronSourceVideoAd)() {}
};
