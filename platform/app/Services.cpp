// SPDX-License-Identifier: MIT
#include "platform/app/Services.h"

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

} // namespace eng
