// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {
class GameObject;
}

// A trigger volume that makes the collider of `obj` solid 0.15 s after a "Player" collider has left
// it: a one-way surface that the character passes through once and can stand on afterwards.
class TestTrigger : public eng::Component {
    JJ_COMPONENT(TestTrigger)
public:
    eng::Ref<eng::GameObject> obj;

    void OnTriggerExit(eng::Collider& other) override;
    void Check();
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;
};
