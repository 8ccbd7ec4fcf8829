// SPDX-License-Identifier: MIT
#include "platform/sdk/MainThreadDispatcher.h"

#include "platform/core/World.h"

namespace eng {

// Collects work under a mutex and runs it in order at the Input stage.
void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The batch is taken under the lock but run after its release, so work may call Enqueue
        // without deadlocking on the non-recursive mutex.
        batch.swap(queue_);
    }
    for (auto& work : batch)
        work();
}

void MainThreadDispatcher::Post(std::function<void()> work) {
    World::Current().Get<MainThreadDispatcher>().Enqueue(std::move(work));
}

} // namespace eng
