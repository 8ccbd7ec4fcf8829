// SPDX-License-Identifier: MIT
#include "game/DestroyObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

void DestroyObject::Awake() { world().Destroy(&gameObject(), time); }

void DestroyObject::Inspect(nlohmann::json& f) const { f["time"] = time; }
