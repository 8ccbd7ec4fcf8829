// SPDX-License-Identifier: MIT
#include "game/AdsCalls.h"

namespace game::calls {

// Neither the ads façade nor the publisher bridge exists in this build: with no instance to call, each
// request is skipped, exactly as when the instance is absent at run time.
void ShowRewarded(std::function<void()>) {}
void ShowBottomBanner() {}
void ShowMoreGames() {}

} // namespace game::calls
