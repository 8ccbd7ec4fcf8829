// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class World;

// A World's engine services: found by class in one index, called at their declared frame stage by rank,
// destroyed in reverse creation order. The World makes them (World::Create) and owns this table.
class ServiceTable {
public:
    ServiceTable() = default;
    ~ServiceTable();
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    template <class T> T* Find() const {
        const size_t i = IndexOf<T>();
        return i < byType_.size() ? static_cast<T*>(byType_[i]) : nullptr;
    }
    template <class T> T& Add(std::unique_ptr<T> service) {
        T& ref = *service;
        Add(IndexOf<T>(), std::move(service), T::kSlot);
        return ref;
    }
    // Calls every service of `stage` in rank order; one made during the stage joins its list (at the next
    // frame for this one if ranked before the current one).
    void RunStage(World& world, FrameStage stage);
    // Tells every service, in creation order, that the scene's objects are about to go.
    void SceneUnloading(World& world);
    // Destroys the services, last made first; each is unreachable while it goes, as the others'
    // destructors may still look for services.
    void DestroyAll();

private:
    // Each service class gets a small number on first use, process-wide, so that finding a service is an
    // index into byType_ (game code asks for services many times a frame).
    static size_t NextIndex();
    template <class T> static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }
    void Add(size_t typeIndex, std::unique_ptr<Service> service, ServiceSlot slot);

    struct Owned {
        size_t typeIndex;
        std::unique_ptr<Service> service;
    };
    struct StageEntry {
        int rank;
        Service* service;
    };
    std::vector<Owned> owned_;                         // creation order, for destruction in reverse
    std::vector<Service*> byType_;                     // by IndexOf; null for a class not made in this world
    std::vector<Service*> order_;                      // creation order
    std::vector<StageEntry> stages_[kFrameStageCount]; // by rank
};

} // namespace eng
