// SPDX-License-Identifier: MIT
#include "platform/core/ServiceTable.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>

namespace eng {

// Keeps services in several parallel lists: one owns them, and the others hold plain pointers for
// lookup by type, creation order and frame stage. Add fills them together, and DestroyAll empties
// them, so no pointer outlives its service.
ServiceTable::~ServiceTable() {
    DestroyAll();
}

size_t ServiceTable::NextIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

void ServiceTable::Add(size_t typeIndex, std::unique_ptr<Service> service, ServiceSlot slot) {
    Service* s = service.get();
    // Type numbers are process-wide, so one may lie beyond this table: index 5 in a table of 2
    // grows it to 6, with nulls between.
    if (byType_.size() <= typeIndex) byType_.resize(typeIndex + 1, nullptr);
    byType_[typeIndex] = s;
    owned_.push_back({typeIndex, std::move(service)});
    order_.push_back(s);
    // Such a service can still be found and still hears of scene unloads. It has no stage list,
    // and None would index past the array.
    if (slot.stage == FrameStage::None) return;
    auto& list = stages_[static_cast<int>(slot.stage)];
    // Finds the first entry not ranked lower: with ranks 10 and 30, a 20 goes in before the 30.
    auto at = std::lower_bound(list.begin(), list.end(), slot.rank,
                               [](const StageEntry& e, int rank) { return e.rank < rank; });
    JJ_ASSERT(at == list.end() || at->rank != slot.rank,
              "Two services declare the same rank in one frame stage: give each its own kSlot rank.");
    list.insert(at, {slot.rank, s});
}

void ServiceTable::RunStage(World& world, FrameStage stage) {
    // Indexed, as the list may grow while it runs.
    const auto& list = stages_[static_cast<int>(stage)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i].service->OnStage(world, stage);
}

void ServiceTable::SceneUnloading(World& world) {
    for (Service* s : order_)
        s->OnSceneUnload(world);
}

void ServiceTable::DestroyAll() {
    while (!owned_.empty()) {
        Owned last = std::move(owned_.back());
        owned_.pop_back();
        byType_[last.typeIndex] = nullptr;
        last.service.reset();
    }
    order_.clear();
    for (auto& list : stages_)
        list.clear();
}

} // namespace eng
