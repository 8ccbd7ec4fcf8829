// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// The listeners of one event, told in the order they were added. A listener stays
// - for as long as the list, added by AddListener(fn);
// - while the object `target` lives, added by AddListener(target, fn, name): once it is destroyed or being
//   destroyed it is skipped, then dropped, so the event never calls into a dead component; `name` says
//   who listens (listenerNames) and lets RemoveListener take it off again;
// - until the Subscription that Subscribe hands out goes.
// A listener added while the event is being told hears the next telling; one removed meanwhile is not
// told. The list may go before its subscriptions: they then end with nothing left to do.
template <class... Args> class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    // A copy has the same listeners; a subscription still ends its listening in both.
    Listeners(const Listeners& o) : state_(std::make_shared<State>(*o.state_)) {}
    Listeners& operator=(const Listeners& o) {
        if (this != &o) state_ = std::make_shared<State>(*o.state_);
        return *this;
    }
    Listeners(Listeners&& o) : state_(std::exchange(o.state_, std::make_shared<State>())) {}
    Listeners& operator=(Listeners&& o) {
        if (this != &o) state_ = std::exchange(o.state_, std::make_shared<State>());
        return *this;
    }

    void AddListener(Listener fn) {
        if (fn) Push(std::move(fn), nullptr, {});
    }
    void AddListener(Object& target, Listener fn, std::string name = {}) {
        if (fn) Push(std::move(fn), &target, std::move(name));
    }
    void RemoveListener(const Object& target, std::string_view name) {
        std::erase_if(state_->entries, [&](const std::shared_ptr<Entry>& e) {
            const bool match = e->bound && e->target.Get() == &target && e->name == name;
            if (match) e->removed = true;
            return match;
        });
    }
    [[nodiscard]] Subscription Subscribe(Listener fn) {
        if (!fn) return {};
        std::weak_ptr<Entry> entry = Push(std::move(fn), nullptr, {});
        return Subscription([list = std::weak_ptr<State>(state_), entry] {
            const std::shared_ptr<Entry> e = entry.lock();
            if (!e) return;
            e->removed = true;
            if (const std::shared_ptr<State> s = list.lock()) std::erase(s->entries, e);
        });
    }
    void RemoveAllListeners() {
        for (const auto& e : state_->entries)
            e->removed = true;
        state_->entries.clear();
    }

    // Listeners on the list, those of a target gone since the last telling included.
    size_t listenerCount() const { return state_->entries.size(); }
    bool empty() const { return state_->entries.empty(); }
    // The names of the listeners whose target lives, in the order they are told.
    std::vector<std::string> listenerNames() const {
        std::vector<std::string> names;
        for (const auto& e : state_->entries)
            if (e->bound && Lives(*e)) names.push_back(e->name);
        return names;
    }

    void Invoke(Args... args) const {
        // Held here: a listener may drop the list itself (a click that destroys its button).
        const std::shared_ptr<State> state = state_;
        std::erase_if(state->entries, [](const std::shared_ptr<Entry>& e) { return e->bound && !e->target; });
        const std::vector<std::shared_ptr<Entry>> now = state->entries;
        for (const auto& e : now)
            if (!e->removed && Lives(*e)) e->fn(args...);
    }

    // Inspected as its listener count.
    template <class Json> friend void to_json(Json& j, const Listeners& l) { j = l.listenerCount(); }

private:
    struct Entry {
        Listener fn;
        bool bound = false;
        Ref<Object> target;
        std::string name;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };

    static bool Lives(const Entry& e) {
        if (!e.bound) return true;
        const Object* o = e.target.Get();
        return o && !o->IsDestroying();
    }
    std::shared_ptr<Entry> Push(Listener fn, Object* target, std::string name) {
        auto e = std::make_shared<Entry>();
        e->fn = std::move(fn);
        e->bound = target != nullptr;
        e->target = Ref<Object>(target);
        e->name = std::move(name);
        state_->entries.push_back(e);
        return e;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace eng
