// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {
class GameObject;
}

// The death plane's trigger: a "Player" collider entering it kills the character and hands the
// death to Player (second chance or end of run); half a second later the body is put away.
class Deadtrigger : public eng::Component {
    JJ_COMPONENT(Deadtrigger)
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void Check();
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

private:
    eng::Ref<eng::GameObject> player; // the object that entered last
};
