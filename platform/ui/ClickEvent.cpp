// SPDX-License-Identifier: MIT
#include "platform/ui/ClickEvent.h"

#include "platform/core/Component.h"

#include <array>

namespace eng {

// Stores click handlers as closures and runs them in turn; a handler bound to a component resolves
// its Ref at each click and is called by method name.
void ClickEvent::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void ClickEvent::AddListener(Component& target, std::string method, Arg arg) {
    Ref<Component> ref(&target);
    listeners_.push_back([ref, method = std::move(method), arg = std::move(arg)] {
        Component* c = ref.Get();
        if (!c || c->IsDestroying()) return;
        if (std::holds_alternative<std::monostate>(arg)) {
            c->FireMethod(method); // a refused call has logged its line
        } else {
            std::array<Arg, 1> args{arg};
            c->FireMethod(method, args);
        }
    });
}

void ClickEvent::Invoke() {
    // Iterating a copy keeps the loop and the running closure valid when a listener changes
    // listeners_.
    auto snapshot = listeners_;
    for (auto& listener : snapshot)
        listener();
}

} // namespace eng
