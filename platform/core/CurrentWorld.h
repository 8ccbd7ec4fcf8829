// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

class World;

// The World the static accessors reach (Time, Scenes, class-wide fields): the one whose frame or scene load
// is running, otherwise the one made last and still alive.
World& CurrentWorld(); // asserts that one exists
World* CurrentWorldOrNull();

namespace detail {
// A World becomes current when made; when it goes, the one current before it is current again.
World* MakeCurrent(World& world); // answers the one it replaced
void ForgetCurrent(World& world, World* previous);

// Makes a World current for a frame or a scene load.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world) : previous_(MakeCurrent(world)) {}
    ~CurrentWorldScope();
    CurrentWorldScope(const CurrentWorldScope&) = delete;
    CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

private:
    World* previous_;
};
} // namespace detail

} // namespace eng
