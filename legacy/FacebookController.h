// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <string>
#include <vector>

// The Facebook login permissions. No Facebook service is attached: nothing calls InitCallback.
class FacebookController : public eng::Component {
    JJ_COMPONENT(FacebookController)
public:
    JJ_INSTANCE(instance);
    JJ_FIELD(std::vector<std::string>, perms) = {"public_profile", "email"};

    void OnCreated() override { instance() = this; }
    JJ_METHOD(void, InitCallback)();
};
