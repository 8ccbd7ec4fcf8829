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

} // namespace eng
