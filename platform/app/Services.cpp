// SPDX-License-Identifier: MIT
#include "platform/app/Services.h"

#include "platform/storage/PlayerPrefs.h"

namespace eng {

PrefsService::~PrefsService() {
    if (store_) store_->EndFrame();
    if (PlayerPrefs::Current() == store_.get()) PlayerPrefs::SetCurrent(nullptr);
}

void PrefsService::Open(const std::filesystem::path& dataDir) {
    if (store_) store_->EndFrame();
    store_ = PrefsStore::Open(dataDir);
    PlayerPrefs::SetCurrent(store_.get());
}

} // namespace eng
