// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

// Calls of a component's described methods by name at a moment of game time, once or repeating
// (Component::CallLater, CallRepeating). A call whose component has gone does nothing. The World owns one
// and fires it from its frame.
class DelayedCalls {
public:
    // Calls `method` of `target` at game time `due`, then every `repeat` seconds while repeat > 0.
    void Add(Component& target, std::string_view method, double due, double repeat);
    // The target's pending calls of `method`, or all of them; calls of this frame not fired yet too.
    void Cancel(const Component& target, std::optional<std::string_view> method);
    bool IsPending(const Component& target, std::string_view method) const;
    size_t Pending() const { return pendingCalls_ + (dueCalls_.size() - dueNext_); }
    // Fires every call due by game time `now`, earliest first (those due at one moment in the order they
    // were made). Calls made meanwhile wait for the next run.
    void RunDue(double now);
    // Forgets the calls whose component has gone (a scene load).
    void DropGone();

private:
    struct Invocation {
        Ref<Component> target;
        std::string method;
        double due;
        double repeat;
        uint64_t seq;
    };
    // The order calls due on one frame fire in.
    struct InvocationEarlier {
        bool operator()(const Invocation& a, const Invocation& b) const {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        }
    };
    void Schedule(Invocation inv);

    // Pending calls by the slot of game time they fall due in (kCallSlotsPerSecond to a second), each slot
    // in scheduling order, so a call costs the same to schedule and run however many wait.
    std::map<int64_t, std::vector<Invocation>> callSlots_;
    size_t pendingCalls_ = 0;          // calls in callSlots_
    std::vector<Invocation> dueCalls_; // the calls this run fires, in order; cleared when done
    size_t dueNext_ = 0;               // the next of them to fire
    uint64_t invokeSeq_ = 0;
};

} // namespace eng
