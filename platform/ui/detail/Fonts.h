// SPDX-License-Identifier: MIT
// Internal to the ui and render modules: the process-wide cache of opened fonts, shared by text layout
// and drawing so both measure with the same faces. No guarantees outside them.
#pragma once
#include "platform/ui/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::detail {

// The face at a pixel size, opened on first use and kept for the process; null when SDL_ttf or the
// font file is missing (logged once). Main thread only.
TTF_Font* SharedFont(FontFace face, int pixelSize);

} // namespace eng::detail
