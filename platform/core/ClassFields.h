// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/CurrentWorld.h"

#include <memory>
#include <utility>

namespace eng {

class World;

// Class-wide fields (a class's `static instance`, counters and flags shared by its objects) live in their
// World: a fresh World starts from each field's initial value and two Worlds never share one. Every
// described class's header reaches this store (JJ_CLASS_FIELD), so its table stays in ClassFields.cpp.
class ClassFieldStore {
public:
    ClassFieldStore();
    ~ClassFieldStore();
    ClassFieldStore(const ClassFieldStore&) = delete;
    ClassFieldStore& operator=(const ClassFieldStore&) = delete;

    // The field whose slot is `key`, made from init() on first use in this World.
    template <class T, class Init> T& Get(const void* key, Init&& init) {
        SlotBase* slot = Find(key);
        if (!slot) slot = &Add(key, std::make_unique<Slot<T>>(init()));
        return static_cast<Slot<T>&>(*slot).value;
    }
    void Clear();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T> struct Slot : SlotBase {
        explicit Slot(T v) : value(std::move(v)) {}
        T value;
    };
    SlotBase* Find(const void* key) const;
    SlotBase& Add(const void* key, std::unique_ptr<SlotBase> slot);

    struct Table;
    std::unique_ptr<Table> table_;
};

// The store of class-wide fields of `world` (World.cpp).
ClassFieldStore& ClassFields(World& world);

} // namespace eng
