// SPDX-License-Identifier: MIT
#include "app/sim/RevivalWatch.h"

#include "game/GameManager.h"
#include "game/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <cstdio>

namespace app::sim {
namespace {

// Standing: the landing contact has made the character ride the platform, and it is on top of it, not
// under it (a character that died riding a cube may still hang from it).
bool StandsOn(const eng::SceneObject& character, const eng::SceneObject& platform) {
    // Compares the two objects' positions, not their edges; equal heights pass.
    if (character.transform().position().y < platform.transform().position().y) return false;
    for (const eng::SceneObject* up = character.parent(); up; up = up->parent())
        if (up == &platform) return true;
    return false;
}

// `what` is the printf format itself and must consume exactly one double. Text beyond 127
// characters is cut.
std::string Lost(const char* what, double seconds) {
    char text[128];
    std::snprintf(text, sizeof text, what, seconds);
    return text;
}

} // namespace

std::optional<std::string> RevivalWatch::Observe(eng::World& w) {
    Player* p = Player::instance().Get();
    // A missing, dying or different Player drops the whole watch, so a revival never carries over
    // into another run. The id is stored after the reset, which would otherwise clear it.
    if (!p || p->IsDestroying() || !(p->Id() == run_)) {
        *this = {};
        if (p && !p->IsDestroying()) run_ = p->Id();
        return std::nullopt;
    }
    const double now = w.clock().time();
    const bool dead = Player::dead();
    // Only the change from dead to alive starts a watch.
    if (wasDead_ && !dead) {
        revivedAt_ = now;
        platform_ = p->sceneobjs.empty() ? eng::Ref<eng::SceneObject>{} : p->sceneobjs[0];
        scoreAtRevival_ = GameManager::score();
    }
    wasDead_ = dead;
    if (!revivedAt_) return std::nullopt;
    const double since = now - *revivedAt_;
    eng::SceneObject* character = p->player.Get();
    eng::SceneObject* platform = platform_.Get();
    // Tested before the loss and the timeout, so a character that stood or scored in the same
    // frame it died counts as back in play.
    if (p->flipped || GameManager::score() != scoreAtRevival_ ||
        (character && platform && StandsOn(*character, *platform))) {
        revivedAt_.reset();
        return std::nullopt;
    }
    if (dead) {
        revivedAt_.reset();
        return Lost("a revived character was lost again %.2f s after its revival without standing on its "
                    "platform",
                    since);
    }
    // Exactly 2.0 s still passes. Clearing revivedAt_ makes each revival report at most once.
    if (since > kStandWithinSeconds) {
        revivedAt_.reset();
        return Lost("a revived character did not stand on its platform within %g s of its revival",
                    kStandWithinSeconds);
    }
    return std::nullopt;
}

} // namespace app::sim
