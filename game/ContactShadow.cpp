// SPDX-License-Identifier: MIT
#include "game/ContactShadow.h"

#include "game/GameBot.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
// Places a flat disc under the selected character on each frame. It gathers up to four platforms
// from the player's state, takes the highest landing face below the character's base, and turns
// the height above it into size and alpha. Landing boxes are cached per slot and looked up again
// only when another platform takes that slot.
constexpr float kDiameter = 0.95f; // at rest on a surface, world units
constexpr float kShadowAlpha = 0.38f;
constexpr float kFadeHeight = 4.0f; // gone this far above the surface
} // namespace

void ContactShadow::OnFrame() {
    auto* shape = sceneObject().FindComponent<eng::ShapeRenderer>();
    if (!shape) return;
    // Hidden first, so each early return below leaves no stale shadow.
    shape->visible = false;
    GameManager* gm = GameManager::instance().Get();
    Player* p = Player::instance().Get();
    const int index = GameManager::player();
    // The selected character is counted from 1, hence the range check and the subtraction below.
    if (!gm || !p || index < 1 || index > static_cast<int>(gm->players.size())) return;
    eng::SceneObject* character = gm->players[static_cast<size_t>(index - 1)].Get();
    if (!character) return;
    const eng::Vector3 at = character->transform().position();
    const float base = at.y - game::kCharacterBaseOffset;

    // The highest landing face under the character, among the platforms in play.
    std::optional<game::LandingSurface> under;
    // One entry for each slot of platforms_, whose size bounds the loop; keep both at four.
    const eng::Ref<eng::SceneObject> candidates[] = {
        p->sceneobjs.size() > 0 ? p->sceneobjs[0] : eng::Ref<eng::SceneObject>{},
        p->sceneobjs.size() > 1 ? p->sceneobjs[1] : eng::Ref<eng::SceneObject>{}, p->createdobject,
        p->startobj};
    for (size_t i = 0; i < platforms_.size(); ++i) {
        eng::SceneObject* platform = candidates[i].Get();
        if (!platform) continue;
        Platform& known = platforms_[i];
        if (!(known.id == platform->Id())) {
            known.id = platform->Id();
            known.boxes = game::LandingBoxes(*platform);
        }
        auto surface = game::SurfaceOf(known.boxes);
        // The 0.05 margin still accepts a face slightly above the base, as when the character has
        // sunk in a little.
        if (!surface || surface->centre.y > base + 0.05f ||
            std::abs(surface->centre.x - at.x) > surface->halfWidth)
            continue;
        if (!under || surface->centre.y > under->centre.y) under = surface;
    }
    if (!under) return;
    const float height = base - under->centre.y;
    // At height 2 of 4 this is 0.5: scale 0.725 and alpha 0.19.
    const float left = std::clamp(1 - height / kFadeHeight, 0.0f, 1.0f);
    if (left <= 0) return;
    // Lifted by 0.01 so the disc does not coincide with the face.
    transform().SetPosition({at.x, under->centre.y + 0.01f, at.z});
    // The mesh keeps its size (meshes are cached by size); the scale shrinks it.
    const float k = 0.45f + 0.55f * left;
    shape->size = {kDiameter, 0, kDiameter * 0.8f};
    transform().SetLocalScale({k, 1, k});
    shape->color = {0, 0, 0, kShadowAlpha * left};
    shape->visible = true;
}
