// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace eng {

class World;

// Keeps the stored settings of one World and makes each frame's changes durable at its end.
class SettingsService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::EndOfFrame,
                                       20}; // its changes become durable after the sound mix
    explicit SettingsService(World&) {}
    ~SettingsService() override;
    void Open(const std::filesystem::path& dataDir);
    SettingsStore& store() { return *store_; }
    void OnStage(World&, FrameStage stage) override {
        if (stage == FrameStage::EndOfFrame && store_) store_->EndFrame();
    }

private:
    std::unique_ptr<SettingsStore> store_;
};

// The HTTP client of one World, polled at the start of each frame. It reads the World's reachability
// (AppService), so nothing is sent while the network is unreachable.
class HttpService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input,
                                       10}; // polled first: answers are in before input and SDK work
    explicit HttpService(World& world);
    HttpClient& client() { return client_; }
    void OnStage(World& world, FrameStage stage) override;

    // Frames on the fixed step run far faster than wall time when nothing holds them back. Kept in step,
    // a frame that begins with requests under way lasts at least its step of wall time, spent waiting on
    // their sockets, so a server is given as much time as the game lets pass; a frame with none under way
    // runs at once. Headless runs (the drive, the demo, --frames) keep in step; a window's frames are
    // paced by the display already.
    void KeepInStepWithNetwork(bool on) { inStep_ = on; }
    bool keepsInStepWithNetwork() const { return inStep_; }

private:
    HttpClient client_;
    bool inStep_ = false;
    std::chrono::steady_clock::time_point lastPoll_{}; // when the previous frame's poll returned
};

} // namespace eng
