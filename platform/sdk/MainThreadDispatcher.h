// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class World;

// A queue of work for the main thread. Work queued during a frame (from any thread) runs at the input
// stage of the next frame, in the order it was queued; work queued while the queue runs waits for the
// frame after.
class MainThreadDispatcher : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 40};
    explicit MainThreadDispatcher(World&) {}
    void Enqueue(std::function<void()> work);
    size_t Pending() const;
    void OnStage(World& world, FrameStage stage) override;

    // Queues on the current World's dispatcher.
    static void Post(std::function<void()> work);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace eng
