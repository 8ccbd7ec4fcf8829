// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Keep-alive: its object outlives every later scene load.
class KeptAcrossScenes : public eng::Component {
    JJ_COMPONENT(KeptAcrossScenes)
public:
    void OnCreated() override;
};
