// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace eng {
class SceneObject;
}

// The root of a cube platform. At creation it draws one of seven variants: 2 slides its part `obj`
// to and fro, 3 shrinks it, 4 shows the bonus piece `ice`; 0, 1, 5 and 6 are plain.
class IceCube : public eng::Component {
    JJ_COMPONENT(IceCube)
public:
    JJ_FIELD(eng::AudioClip, effectsound);
    JJ_FIELD(eng::Template, effect);           // the pickup effect, copied where the bonus piece was taken
    JJ_FIELD(eng::Ref<eng::SceneObject>, obj); // the movable part the character stands on
    JJ_FIELD(eng::Ref<eng::SceneObject>, ice); // the bonus piece; hidden unless the variant shows it
    JJ_FIELD(int, no) = 0;                     // the variant, 0 to 6

    static constexpr int kSliding = 2, kShrunk = 3, kBonus = 4;

    JJ_METHOD(void, PlaySound)();

    void OnCreated() override;
    void OnFrame() override;

    int slideDirection() const { return speed; }

private:
    JJ_FIELD(int, speed) = 1; // its sign is the sliding direction (negative x first)
};
