// SPDX-License-Identifier: MIT
#include "platform/core/ClassFields.h"

#include <unordered_map>

namespace eng {

// Keeps one separately allocated slot per key address, so a reference handed out by Get stays
// valid while the map grows, until Clear or the store's destruction.
struct ClassFieldStore::Table {
    std::unordered_map<const void*, std::unique_ptr<SlotBase>> slots;
};

ClassFieldStore::ClassFieldStore() : table_(std::make_unique<Table>()) {}
ClassFieldStore::~ClassFieldStore() = default;

void ClassFieldStore::Clear() {
    table_->slots.clear();
}

ClassFieldStore::SlotBase* ClassFieldStore::Find(const void* key) const {
    auto it = table_->slots.find(key);
    return it == table_->slots.end() ? nullptr : it->second.get();
}

// If init() in Get already added this key, emplace keeps that slot and drops the new one.
ClassFieldStore::SlotBase& ClassFieldStore::Add(const void* key, std::unique_ptr<SlotBase> slot) {
    return *table_->slots.emplace(key, std::move(slot)).first->second;
}

} // namespace eng
