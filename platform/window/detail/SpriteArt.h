// SPDX-License-Identifier: MIT
// Internal to the window module: the built-in art that sprites name (no picture files are shipped).
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <string_view>

namespace eng::detail {

class Painter;

// The built-in pictures. A sprite name stands for one by the words it contains (split at anything but
// letters and where a capital follows a small letter, case-blind, plurals too): "coin", "sound" or
// "music" ("off"/"mute": silenced), "lock", "star"/"rate", "play", "video", "home", "retry"/"restart"/
// "replay", "close"/"cross", "share", "back", "pause", "more", "trophy"/"badge"/"achievement",
// "leader"/"leaderboard"/"podium", "exit"/"quit" (a power sign), "swipe" (a finger's stroke up and to
// the right, with "left": up and to the left), "arrow"/"hint" (with "left", "right", "down"; up by
// default). Anything else has no art. A button picture whose name has "round" or "circle" is drawn
// on a round plate.
enum class SpriteArt {
    None,
    Coin,
    Sound,
    SoundOff,
    Lock,
    Star,
    Play,
    Video,
    Home,
    Retry,
    Close,
    Share,
    Back,
    Pause,
    More,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Trophy,
    Podium,
    Exit,
    Swipe,
    SwipeLeft,
};

SpriteArt ArtFor(std::string_view spriteName);
bool RoundPlate(std::string_view spriteName);
// The largest square centred in r (icons and round plates keep their shape in any rectangle).
Rect SquareIn(const Rect& r);

// Draws the art over `r` (pixels), tinted by `tint`. `onPlate`: as the icon of a button whose plate
// is already drawn (white, without a backdrop of its own).
void DrawSpriteArt(Painter& painter, SpriteArt art, const Rect& r, Color tint, bool onPlate);

// The colour of a button's plate for a sprite: the art's own colour for known art, else the hint
// colour below.
Color PlateColour(SpriteArt art, std::string_view spriteName);

// The flat colour an untinted (white) image with a sprite that has no art is drawn in: a soft colour
// of its own per name, so different pictures stay told apart.
Color SpriteHintColour(std::string_view name);

} // namespace eng::detail
