// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

// The sample flow's level selection; UpgradeSample is the same screen one step further.
class LevelSelectionSample : public eng::Component {
    JJ_COMPONENT(LevelSelectionSample)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::Text>, CoinsTxt);

    void OnCreated() override { instance() = this; }
    void OnStarted() override;
    JJ_METHOD(void, BackClick)();
    JJ_METHOD(void, LevelClick)(int LvlIndex);
    JJ_METHOD(void, AddCoins)(int value);
    JJ_METHOD(void, WatchVideo)() {}
};

class UpgradeSample : public eng::Component {
    JJ_COMPONENT(UpgradeSample)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(eng::Ref<eng::Text>, CoinsTxt);

    void OnCreated() override { instance() = this; }
    void OnStarted() override;
    JJ_METHOD(void, BackClick)();
    JJ_METHOD(void, CarClick)(int lvlIndex);
    JJ_METHOD(void, AddCoins)(int value);
    JJ_METHOD(void, WatchVideo)() {}
};

namespace legacy {
// "MyCoins" + value, stored and written into `coinsText` as "Coins:" + the new value.
void AddSampleCoins(eng::Text* coinsText, int value);
void ShowSampleCoins(eng::Text* coinsText);
} // namespace legacy
