// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PrefsStore.h"

#include <filesystem>
#include <memory>

namespace eng {

class World;

// Keeps the stored settings of one World and makes each frame's changes durable at its end.
class PrefsService : public Service {
public:
    explicit PrefsService(World&) {}
    ~PrefsService() override;
    void Open(const std::filesystem::path& dataDir);
    PrefsStore& store() { return *store_; }
    void OnStage(World&, FrameStage stage) override {
        if (stage == FrameStage::EndOfFrame && store_) store_->EndFrame();
    }

private:
    std::unique_ptr<PrefsStore> store_;
};

// The HTTP client of one World, polled at the start of each frame.
class HttpService : public Service {
public:
    explicit HttpService(World&) {}
    HttpClient& client() { return client_; }
    void OnStage(World&, FrameStage stage) override {
        if (stage == FrameStage::Input) client_.Poll();
    }

private:
    HttpClient client_;
};

} // namespace eng
