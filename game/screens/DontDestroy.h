// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Keep-alive: its object outlives every later scene load.
class DontDestroy : public eng::Component {
    JJ_COMPONENT(DontDestroy)
public:
    void OnCreated() override;
};
