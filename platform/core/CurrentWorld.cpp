// SPDX-License-Identifier: MIT
#include "platform/core/CurrentWorld.h"

#include "platform/core/Log.h"

#include <utility>

namespace eng {
namespace {
// One pointer shared by the whole process; MakeCurrent swaps it and answers the old value, which
// the caller keeps to restore later.
World* gCurrent = nullptr;
} // namespace

World& CurrentWorld() {
    JJ_ASSERT(gCurrent, "No World exists: create an eng::World (the app or the test fixture does) first.");
    return *gCurrent;
}

World* CurrentWorldOrNull() {
    return gCurrent;
}

namespace detail {
World* MakeCurrent(World& world) {
    return std::exchange(gCurrent, &world);
}
void ForgetCurrent(World& world, World* previous) {
    // With B made after A, ending A first leaves B current.
    if (gCurrent == &world) gCurrent = previous;
}
CurrentWorldScope::~CurrentWorldScope() {
    gCurrent = previous_;
}
} // namespace detail

} // namespace eng
