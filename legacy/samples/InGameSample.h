// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The sample flow's level: its complete and fail buttons take presses 3 s after the level starts.
class InGameSample : public eng::Component {
    JJ_COMPONENT(InGameSample)
public:
    JJ_FIELD(eng::Ref<eng::Text>, LvlNo);
    JJ_FIELD(eng::Ref<eng::Button>, LCBtn);
    JJ_FIELD(eng::Ref<eng::Button>, LFBtn);
    // The level being played; it lasts for the process and is not stored.
    JJ_CLASS_FIELD(int, CurrentLvl, 0);

    void OnCreated() override;
    void OnStarted() override;
    JJ_METHOD(void, EnableBtns)();
    JJ_METHOD(void, LCClick)();
    JJ_METHOD(void, LFClick)();
};
