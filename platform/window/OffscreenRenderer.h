// SPDX-License-Identifier: MIT
#pragma once
#include "platform/net/ImageDecode.h"
#include "platform/window/Renderer.h"

#include <memory>
#include <string>

namespace eng {

class World;

// The Renderer drawing into memory through SDL's software rasteriser: no window and no display
// needed. Tests check what a world looks like with it; the window draws the same way on screen.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when SDL could not make the surface (the reason is logged); nothing draws then.
    bool ok() const;
    Renderer& renderer();
    void Draw(World& world);
    // What the latest Draw left; empty when !ok().
    ImageRGBA Pixels() const;
    Result<void> SavePng(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
