// SPDX-License-Identifier: MIT
#pragma once
#include "platform/backend/Backend.h"

namespace eng {

// No window, no sound, no events: the app runs on the fixed-step clock for bots, benchmarks and
// tests. The screen size is the options' size.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const BackendOptions& options = {})
        : width_(options.width), height_(options.height) {}
    std::string_view Name() const override { return "headless"; }
    bool HasWindow() const override { return false; }
    void Attach(World& world) override;
    bool PumpEvents(World&) override { return true; }
    void Present(World&, const FrameStats&) override {}
    Result<void> Screenshot(World&, const std::string&) override;

private:
    int width_, height_;
};

} // namespace eng
