// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Listeners.h"
#include "platform/core/Methods.h"

#include <string>

namespace eng {

class Component;

// An event without arguments that scenes wire up: a button's click, an advert opened or closed, a fill
// completed. Besides functions it takes methods of components called by name.
class Event : public Listeners<> {
public:
    using Listeners<>::AddListener;
    // Calls `method` of `target` by name (see Component::Methods), with `arg` unless it is empty; skipped
    // once `target` is gone.
    void AddListener(Component& target, std::string method, Arg arg = {});
};

} // namespace eng
