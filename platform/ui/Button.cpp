// SPDX-License-Identifier: MIT
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UIService.h"

#include <array>
#include <nlohmann/json.hpp>

namespace eng {

// Clicks come from the UI service; any button in a world brings it in.
void Button::OnCreated() {
    world().Get<UIService>();
}

// The listeners live in this button's own event, so capturing `this` cannot outlive it.
void Button::AddListenerWithName(std::function<void(const std::string&)> handler) {
    if (!handler) return;
    onClick.AddListener([this, handler = std::move(handler)] { handler(sceneObject().name); });
}

void Button::AddListenerWithName(Component& target, std::string method) {
    Ref<Component> ref(&target);
    onClick.AddListener([this, ref, method = std::move(method)] {
        Component* c = ref.Get();
        if (!c || c->IsDestroying()) return;
        std::array<Arg, 1> args{Arg{sceneObject().name}};
        c->FireMethod(method, args); // a refused call has logged its line
    });
}

} // namespace eng
