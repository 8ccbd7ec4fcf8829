// SPDX-License-Identifier: MIT
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace eng {
class GameObject;
}

// The root of a cube platform. At creation it draws one of seven variants: 2 slides its part `obj`
// to and fro, 3 shrinks it, 4 shows the bonus piece `ice`; 0, 1, 5 and 6 are plain.
class IceCube : public eng::Component {
    JJ_COMPONENT(IceCube)
public:
    eng::AudioClip effectsound;
    eng::Template effect;           // the pickup effect, copied where the bonus piece was taken
    eng::Ref<eng::GameObject> obj;  // the movable part the character stands on
    eng::Ref<eng::GameObject> ice;  // the bonus piece; hidden unless the variant shows it
    int no = 0;                     // the variant, 0 to 6

    static constexpr int kSliding = 2, kShrunk = 3, kBonus = 4;

    void PlaySound();

    void Awake() override;
    void Update() override;
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

    int slideDirection() const { return speed; }

private:
    int speed = 1; // its sign is the sliding direction (negative x first)
};
