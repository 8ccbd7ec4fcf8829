// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {
class SceneObject;
}

// The death plane's trigger: a "Player" collider entering it kills the character and hands the
// death to Player (second chance or end of run); half a second later the body is put away.
class Deadtrigger : public eng::Component {
    JJ_COMPONENT(Deadtrigger)
public:
    void OnTriggerBegin(eng::Collider& other) override;
    JJ_METHOD(void, Check)();

private:
    JJ_FIELD(eng::Ref<eng::SceneObject>, player); // the object that entered last
};
