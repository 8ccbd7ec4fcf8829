// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>
#include <vector>

namespace eng {
class BoxCollider;
}

// The soft dark disc under the selected character on the surface below it: it shrinks and fades as the
// character rises, and goes when nothing is under it. Looks only; it reads the stage, it changes none.
class ContactShadow : public eng::Component {
    JJ_COMPONENT(ContactShadow)
public:
    void OnFrame() override;
    void OnStarted() override { OnFrame(); }

private:
    // The landing boxes of each platform looked at, found when it first shows up (not every frame).
    struct Platform {
        eng::ObjectId id;
        std::vector<eng::Ref<eng::BoxCollider>> boxes;
    };
    std::array<Platform, 4> platforms_;
};
