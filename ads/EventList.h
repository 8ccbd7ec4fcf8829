// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace ads {

// A list of listeners without arguments, wired by the scene author, called in the order they were added.
// A listener bound to a component by method name is skipped once that component is gone, so the list never
// calls into a dead component. Listeners added or removed while it runs take effect at the next Invoke.
class EventList {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void AddListener(eng::Component& target, std::string method) {
        listeners_.push_back([ref = eng::Ref<eng::Component>(&target), method = std::move(method)] {
            if (eng::Component* c = ref.Get(); c && !c->IsDestroying())
                c->FireMethod(method); // a refused call has logged its line
        });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Inspected as its listener count.
    friend void to_json(nlohmann::json& j, const EventList& e);
    void Invoke() const {
        auto listeners = listeners_;
        for (auto& l : listeners)
            if (l) l();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace ads
