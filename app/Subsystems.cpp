// SPDX-License-Identifier: MIT
#include "app/Subsystems.h"

#include "platform/core/World.h"

namespace app {

void RegisterSubsystems(eng::World& world) {
    if (!world.HasScene("Boot")) world.RegisterScene("Boot", 0, [](eng::World& w) { w.CreateObject("Boot"); });
}

void CreateProcessObjects(eng::World& world) {}

} // namespace app
