// SPDX-License-Identifier: MIT
#pragma once
#include "platform/render/StageView.h"

#include <cstddef>
#include <memory>

namespace eng {

class World;
namespace detail {
class Painter;
}

// Draws a World as it stands after its latest frame (call it once World::Frame has returned: the
// immediate-mode buttons are those of that frame's ImmediateGui pass). In order, each over the one before:
// 1. the main camera's background colour (a default blue without a camera);
// 2. UI elements below a StageBackground;
// 3. the 3D stage: every shown ShapeRenderer through the main camera (StageView);
// 4. the rest of the UI in UIService's drawing order: panels, images (built-in art by sprite name,
//    fill amounts, colour and alpha), texts, buttons as rounded plates with a pressed and a
//    not-interactable look;
// 5. the immediate-mode ImmediateGui buttons;
// 6. adverts on screen (CollectAdScreen): banners, a full-screen advert with its countdown.
// The UI is laid out for the painter's size; the backend keeps InputService's screen size equal to
// it. The world's UIService is made if it has none yet (the ImmediateGui pass only draws when there is one).
class Renderer {
public:
    explicit Renderer(detail::Painter& painter);
    ~Renderer();

    void Draw(World& world);

    size_t stageTriangles() const { return stage_.triangles().size(); }

private:
    detail::Painter& painter_;
    StageView stage_;
};

} // namespace eng
