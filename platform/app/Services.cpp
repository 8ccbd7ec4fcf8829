// SPDX-License-Identifier: MIT
#include "platform/app/Services.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"

namespace eng {

SettingsService::~SettingsService() {
    if (store_) store_->EndFrame();
    if (StoredSettings::Current() == store_.get()) StoredSettings::SetCurrent(nullptr);
}

void SettingsService::Open(const std::filesystem::path& dataDir) {
    if (store_) store_->EndFrame();
    store_ = SettingsStore::Open(dataDir);
    StoredSettings::SetCurrent(store_.get());
}

HttpService::HttpService(World& world) {
    // Read at every request and poll; a World without an AppService (never in the app) counts as reachable.
    client_.SetReachability([&world] {
        const AppService* app = world.Find<AppService>();
        return app ? app->reachability : NetworkReachability::ReachableViaLocalAreaNetwork;
    });
}

void HttpService::OnStage(World& world, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    if (!inStep_) {
        client_.Poll();
        return;
    }
    // This frame's step of game time has passed since the previous poll: so much wall time is given to
    // the requests under way (less when the frame's own work took some of it, none after a pause between
    // drive commands).
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(world.clock().unscaledDeltaTime()));
    client_.Poll(lastPoll_ + step);
    lastPoll_ = std::chrono::steady_clock::now();
}

} // namespace eng
