// SPDX-License-Identifier: MIT
#include "platform/backend/detail/InputRouter.h"

#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/render/AdScreen.h"

namespace eng::detail {

// Routes each event either to an advert or to InputService's queue, with adPress_ remembering
// between calls that the current press belongs to an advert.
void InputRouter::Deliver(World& world, const InputEvent& e) {
    InputService& input = world.Get<InputService>();
    if (e.kind == InputEvent::Kind::Key) {
        // Only the press is tested, so a Back release is queued even when its press went to an
        // advert.
        if (e.key == Key::Back && e.down && BackOnAdScreen(world)) return;
        input.Queue(e);
        return;
    }
    const Vector2 pixel = input.NormalisedToPixels(e.position);
    const int w = input.screenWidth(), h = input.screenHeight();
    switch (e.action) {
    case PointerAction::Down:
        if (AdTakesPointer(world, pixel, w, h)) {
            adPress_ = true;
            return;
        }
        break;
    case PointerAction::Move:
        // A drag begun on an advert stays hidden from the game even after leaving it.
        if (adPress_) return;
        break;
    case PointerAction::Up:
        if (adPress_) {
            adPress_ = false;
            TapAdScreen(world, pixel, w, h);
            return;
        }
        break;
    }
    input.Queue(e);
}

} // namespace eng::detail
