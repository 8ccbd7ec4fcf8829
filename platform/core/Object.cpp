// SPDX-License-Identifier: MIT
#include "platform/core/Object.h"

#include <vector>

namespace eng {
namespace {
// Gives each living object a slot in a process-wide table, so that handles can be checked instead
// of trusted as pointers. The constructor takes a freed slot or appends one, and the destructor
// empties it and raises its generation. A handle {3, 1} thus finds nothing once slot 3 has moved
// on to generation 2.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so index 0 stays null
    std::vector<uint32_t> freeList;
};
ObjectTable& Table() {
    static ObjectTable t;
    return t;
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = Table();
    auto& slot = t.slots[id_.index];
    slot.object = nullptr;
    // On wrap-around 0 is skipped, because generation 0 marks a null id.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(id_.index);
}

Object* Object::Lookup(ObjectId id) {
    if (id.generation == 0) return nullptr;
    auto& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const auto& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace eng
