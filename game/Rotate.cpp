// SPDX-License-Identifier: MIT
#include "game/Rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

void Rotate::Awake() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += eng::Time::deltaTime() * kDegreesPerSecond;
    transform().SetEulerAngles(angle);
}

void Rotate::Inspect(nlohmann::json& f) const { f["angle"] = angle; }
