// SPDX-License-Identifier: MIT
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UIService.h"

#include <array>
#include <nlohmann/json.hpp>

namespace eng {

// Clicks come from the UI service; any button in a world brings it in.
void Button::Awake() {
    world().Get<UIService>();
}

// The listeners live in this button's own event, so capturing `this` cannot outlive it.
void Button::AddListenerWithName(std::function<void(const std::string&)> handler) {
    if (!handler) return;
    onClick.AddListener([this, handler = std::move(handler)] { handler(gameObject().name); });
}

void Button::AddListenerWithName(Component& target, std::string method) {
    Ref<Component> ref(&target);
    onClick.AddListener([this, ref, method = std::move(method)] {
        Component* c = ref.Get();
        if (!c || c->IsDestroying()) return;
        std::array<Arg, 1> args{Arg{gameObject().name}};
        c->CallMethod(method, args);
    });
}

void Button::Inspect(nlohmann::json& fields) const {
    fields["interactable"] = interactable;
    fields["listeners"] = onClick.listenerCount();
}

} // namespace eng
