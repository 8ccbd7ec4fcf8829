// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

// The two animations the legacy pages share, both on the spring curve.
namespace legacy {

// Puts the pop-up at its place and moves it there from 1000 units above in 0.4 s.
inline void SlideIn(eng::SceneObject* popUp) {
    if (!popUp) return;
    popUp->transform().SetLocalPosition({0, 0, 0});
    eng::Tween::MoveFrom(popUp,
                         {.y = 1000, .time = 0.4f, .easetype = eng::EaseType::Spring, .islocal = true});
}

// Grows the button from nothing to its scale in 0.5 s after `delay` seconds.
inline void PopButton(eng::SceneObject* button, float delay) {
    if (!button) return;
    eng::Tween::ScaleFrom(button,
                          {.x = 0, .y = 0, .time = 0.5f, .delay = delay, .easetype = eng::EaseType::Spring});
}

inline void Show(eng::SceneObject* o, bool shown) {
    if (o) o->SetShown(shown);
}

} // namespace legacy
