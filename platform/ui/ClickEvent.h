// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Methods.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Component;

// The click handlers of a button, called in the order they were added.
class ClickEvent {
public:
    void AddListener(std::function<void()> listener);
    // Calls `method` of `target` by name (see Component::Methods), with `arg` unless it is empty.
    // A target destroyed since is skipped, so a handler never calls into a dead component.
    void AddListener(Component& target, std::string method, Arg arg = {});
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Listeners added or removed by a listener take effect from the next click.
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace eng
