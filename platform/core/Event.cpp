// SPDX-License-Identifier: MIT
#include "platform/core/Event.h"

#include "platform/core/Component.h"

#include <array>
#include <variant>

namespace eng {

// Turns a method name into an ordinary listener bound to its target: the list skips it once the
// target is gone, and the method name doubles as the name RemoveListener matches.
void Event::AddListener(Component& target, std::string method, Arg arg) {
    Ref<Component> ref(&target);
    // Copied first, because the closure moves the original out.
    std::string name = method;
    Listeners<>::AddListener(
        target,
        [ref, method = std::move(method), arg = std::move(arg)] {
            Component* c = ref.Get();
            if (!c) return;
            if (std::holds_alternative<std::monostate>(arg)) {
                c->FireMethod(method); // a refused call has logged its line
            } else {
                std::array<Arg, 1> args{arg};
                c->FireMethod(method, args);
            }
        },
        std::move(name));
}

} // namespace eng
