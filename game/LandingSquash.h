// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Player;

// The jar's landing, felt: when it comes down upright onto a platform its drawing is pressed down a
// little on its base, widens, springs back past its height and settles, in under a third of a second.
// Only the drawn shape changes (ShapeRenderer's size and offset); the character's transform, colliders
// and body are left as they are, so the landing plays out exactly as without it.
class LandingSquash : public eng::Component {
    JJ_COMPONENT(LandingSquash)
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kDepth = 0.22f;  // the deepest press is about 0.6 of this, 0.06 s in
    static constexpr float kMinFall = 1.0f; // world units per second downward at the touch
    static constexpr float kUpright = 0.8f; // the jar's up axis at least this close to straight up

    JJ_FIELD(float, squash) = 0;        // share of the height pressed away now; below 0 while stretched
    JJ_FIELD(float, sinceLanding) = -1; // game seconds since the squash began; -1 when none runs
    JJ_FIELD(int, landings) = 0;        // squashes this scene

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override { Restore(); }

private:
    void Restore();
    void Apply(float s);

    eng::Ref<Player> player_;
    eng::Ref<eng::SceneObject> jar_;
    eng::Vector3 restSize_, restOffset_; // the jar's drawing at rest, while a squash runs
    bool running_ = false;
    eng::Ref<eng::SceneObject> parent_; // the jar's parent as of the last frame
    eng::Vector3 lastPosition_;
    float fallSpeed_ = 0; // world units per second downward, measured while it flies
};
