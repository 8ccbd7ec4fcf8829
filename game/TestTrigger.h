// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {
class SceneObject;
}

// A trigger volume that makes the collider of `obj` solid 0.15 s after a "Player" collider has left
// it: a one-way surface that the character passes through once and can stand on afterwards.
class TestTrigger : public eng::Component {
    JJ_COMPONENT(TestTrigger)
public:
    JJ_FIELD(eng::Ref<eng::SceneObject>, obj);

    void OnTriggerEnd(eng::Collider& other) override;
    JJ_METHOD(void, Check)();
    // Makes the collider of `obj` solid at once, as Check does.
    void MakeSolid();
};
