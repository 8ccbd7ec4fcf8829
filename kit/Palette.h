// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

// The colours every subsystem's screens are drawn in, so the game, its pop-ups and the publisher's
// panels look like one app. A colour used in one place only stays where it is used.
namespace kit {

inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kBackdrop{0.11f, 0.13f, 0.22f, 1}; // behind a whole screen
inline constexpr eng::Color kCard{0.18f, 0.21f, 0.34f, 1};     // cards and pop-ups, opaque
inline constexpr eng::Color kDim{0, 0, 0, 0.6f};               // over the screen behind a pop-up
inline constexpr eng::Color kGold{1, 0.84f, 0.25f, 1};         // titles, stars, coins, the advert badge
inline constexpr eng::Color kCaption{0.82f, 0.85f, 0.95f, 1};  // small texts on the backdrop
inline constexpr eng::Color kInk{0.1f, 0.11f, 0.14f, 1};       // texts on light plates
inline constexpr eng::Color kGrey{0.45f, 0.46f, 0.5f, 1};      // quiet texts on light plates

// Button plates.
inline constexpr eng::Color kOrange{0.98f, 0.62f, 0.16f, 1};      // play
inline constexpr eng::Color kBlue{0.27f, 0.55f, 0.85f, 1};        // an ordinary choice
inline constexpr eng::Color kGreen{0.3f, 0.7f, 0.4f, 1};          // go on, claim, stay
inline constexpr eng::Color kRed{0.85f, 0.3f, 0.3f, 1};           // close, leave
inline constexpr eng::Color kBrightGreen{0.18f, 0.72f, 0.36f, 1}; // download, share (WhatsApp's green)
inline constexpr eng::Color kBrightRed{0.86f, 0.2f, 0.18f, 1};    // subscribe (the channel's red)

} // namespace kit
