// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

namespace eng {
class SceneObject;
class World;
} // namespace eng
class VexoUI;

// The layout of the publisher's overlays and of the more-games strip.
namespace publisher {

// The toast and the two big-advert panels, kept across scene loads, wired into `ui`.
void BuildPromotionUi(eng::World& world, VexoUI& ui);
// A "MoreGamesStrip" card at `position` of `parent` (a root element when null) with a VexoMoreGames that
// fills it when it starts.
eng::SceneObject* BuildMoreGamesStrip(eng::World& world, eng::SceneObject* parent, eng::Vector2 position);

} // namespace publisher
