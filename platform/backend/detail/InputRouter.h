// SPDX-License-Identifier: MIT
// Internal to the backend module: where the window's input goes.
#pragma once
#include "platform/input/InputEvent.h"

namespace eng {
class World;
}

namespace eng::detail {

// Hands the window's pointer and back key to the game (InputService), except what adverts take: a
// press that starts on an advert (any press while a full-screen one is up, or one on a banner) is
// the advert's until its release, which acts on it (TapAdScreen); the back key while a full-screen
// advert is up closes it. Releases of presses the game saw always reach the game, so it never
// keeps a pointer held that was let go over an advert.
class InputRouter {
public:
    void Deliver(World& world, const InputEvent& event);

private:
    bool adPress_ = false;
};

} // namespace eng::detail
