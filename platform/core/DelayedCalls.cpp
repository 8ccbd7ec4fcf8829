// SPDX-License-Identifier: MIT
#include "platform/core/DelayedCalls.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {
namespace {
constexpr double kCallSlotsPerSecond = 64;

// The slot a moment falls in; monotonic in the moment, so earlier slots hold only earlier calls.
int64_t CallSlot(double t) {
    constexpr double kLatest = 1e15; // a delay longer than this waits in the last slot
    return static_cast<int64_t>(std::floor(std::min(t, kLatest) * kCallSlotsPerSecond));
}
} // namespace

void DelayedCalls::Schedule(Invocation inv) {
    callSlots_[CallSlot(inv.due)].push_back(std::move(inv));
    ++pendingCalls_;
}

void DelayedCalls::Add(Component& target, std::string_view method, double due, double repeat) {
    Schedule({&target, std::string(method), due, repeat, ++invokeSeq_});
}

void DelayedCalls::Cancel(const Component& target, std::optional<std::string_view> method) {
    auto matches = [&](const Invocation& i) {
        return i.target.Get() == &target && (!method || i.method == *method);
    };
    for (auto it = callSlots_.begin(); it != callSlots_.end();) {
        pendingCalls_ -= std::erase_if(it->second, matches);
        it = it->second.empty() ? callSlots_.erase(it) : std::next(it);
    }
    dueCalls_.erase(std::remove_if(dueCalls_.begin() + static_cast<long>(dueNext_), dueCalls_.end(), matches),
                    dueCalls_.end());
}

bool DelayedCalls::IsPending(const Component& target, std::string_view method) const {
    auto matches = [&](const Invocation& i) { return i.target.Get() == &target && i.method == method; };
    for (const auto& [slot, calls] : callSlots_)
        if (std::any_of(calls.begin(), calls.end(), matches)) return true;
    return std::any_of(dueCalls_.begin() + static_cast<long>(dueNext_), dueCalls_.end(), matches);
}

void DelayedCalls::DropGone() {
    for (auto it = callSlots_.begin(); it != callSlots_.end();) {
        pendingCalls_ -= std::erase_if(it->second, [](const Invocation& i) { return !i.target; });
        it = it->second.empty() ? callSlots_.erase(it) : std::next(it);
    }
}

void DelayedCalls::RunDue(double now) {
    const int64_t lastSlot = CallSlot(now + Clock::kDueSlack);
    if (callSlots_.empty() || callSlots_.begin()->first > lastSlot) return;
    JJ_ASSERT(dueCalls_.empty(), "delayed calls do not nest; do not run a frame from a delayed call");
    // Take out every call due now, earliest first. Slots come in order; within one the calls were
    // appended in scheduling order, so most need no sort. Calls made from here on wait for the next frame.
    for (auto it = callSlots_.begin(); it != callSlots_.end() && it->first <= lastSlot;) {
        auto& calls = it->second;
        if (!std::is_sorted(calls.begin(), calls.end(), InvocationEarlier{}))
            std::sort(calls.begin(), calls.end(), InvocationEarlier{});
        auto reached = std::partition_point(calls.begin(), calls.end(),
                                            [&](const Invocation& i) { return Clock::Reached(now, i.due); });
        pendingCalls_ -= static_cast<size_t>(reached - calls.begin());
        if (reached == calls.end() && dueCalls_.empty()) {
            dueCalls_ = std::move(calls); // a whole slot due: take its calls without copying them
            calls.clear();
        } else {
            std::move(calls.begin(), reached, std::back_inserter(dueCalls_));
            calls.erase(calls.begin(), reached);
        }
        it = calls.empty() ? callSlots_.erase(it) : std::next(it);
    }
    for (dueNext_ = 0; dueNext_ < dueCalls_.size();) {
        Invocation inv = std::move(dueCalls_[dueNext_++]);
        Component* c = inv.target.Get();
        if (!c || c->IsDestroying()) continue;
        if (inv.repeat > 0)
            Schedule({inv.target, inv.method, inv.due + inv.repeat, inv.repeat, ++invokeSeq_});
        c->FireMethod(inv.method); // a refused call has logged its line
    }
    dueCalls_.clear();
    dueNext_ = 0;
}

} // namespace eng
