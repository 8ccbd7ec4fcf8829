// SPDX-License-Identifier: MIT
#pragma once
#include "platform/app/Application.h"
#include "platform/backend/Backend.h"

#include <functional>
#include <memory>

namespace eng {

// The browser build's backend: SDL's canvas on the page (#canvas), drawn through SDL_Renderer's WebGL
// driver by the same Renderer as the desktop. The canvas fills the page; its drawing buffer follows the
// page's size times the device pixel ratio, so the UI is laid out for the screen's real pixels. Mouse,
// touch (the first finger is the primary pointer) and the back key map as on the desktop (SdlEventMap).
// Sound starts on the first touch or key (browsers refuse it before the player acts). The page going
// hidden (another tab, the phone's home screen) is the app going to the background: OnFocusChanged(false)
// then OnPauseChanged(true); `onHidden` also runs, for the caller to save what must outlive the page.
// Frames are paced by the browser (emscripten_set_main_loop), so Present never waits.
class WebBackend : public Backend {
public:
    static Result<std::unique_ptr<WebBackend>> Open(const BackendOptions& options);
    ~WebBackend() override;

    std::string_view Name() const override { return "web"; }
    bool HasWindow() const override { return true; }
    void Attach(World& world) override;
    bool PumpEvents(World& world) override;
    void Present(World& world, const FrameStats& stats) override;
    Result<void> Screenshot(World& world, const std::string& path) override;
    bool Geometry(WindowGeometry& out) const override;

    std::function<void()> onHidden;

private:
    WebBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Store, channel and share pages open in a new tab (window.open); only http and https addresses.
class WebUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
};

} // namespace eng
