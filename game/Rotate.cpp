// SPDX-License-Identifier: MIT
#include "game/Rotate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

// Reads the object's starting angles once, then advances and rewrites that stored copy every frame
// without reading the transform back.
void Rotate::OnCreated() {
    angle = transform().eulerAngles();
}

void Rotate::OnFrame() {
    angle.y += eng::Time::deltaTime() * kDegreesPerSecond;
    transform().SetEulerAngles(angle);
}
