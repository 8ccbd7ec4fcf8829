// SPDX-License-Identifier: MIT
#include "platform/window/Renderer.h"

#include "platform/core/World.h"
#include "platform/render/AdScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/StageBackground.h"
#include "platform/ui/GuiService.h"
#include "platform/ui/UIService.h"
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/Passes.h"

namespace eng {
namespace {

// Paints one frame by splitting the UI's draw list in two, so that the 3D stage can lie between
// its halves. Draw takes the list and the pressed button from UIService, and BehindStage picks the
// half for each item. The painter's size feeds the canvas metrics, the stage view and the adverts
// alike, which keeps the layers aligned.
constexpr Color kNoCameraBackground{0.19f, 0.30f, 0.47f, 1};

// The object itself counts as well as its ancestors; a disabled StageBackground does not end the
// search.
bool BehindStage(const SceneObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->FindComponent<StageBackground>(); b && b->enabled()) return true;
    return false;
}

} // namespace

Renderer::Renderer(detail::Painter& painter) : painter_(painter) {}
Renderer::~Renderer() = default;

void Renderer::Draw(World& world) {
    const int w = painter_.width(), h = painter_.height();
    const CanvasMetrics m = CanvasMetrics::For(w, h);
    const Camera* camera = Camera::MainOf(world);
    painter_.Clear(camera ? camera->backgroundColor : kNoCameraBackground);

    std::vector<UIDrawItem> back, front;
    const Button* pressed = nullptr;
    {
        const UIService& ui = world.Get<UIService>();
        // Appending in list order keeps the drawing order within each half.
        for (UIDrawItem& item : ui.DrawList())
            (BehindStage(item.object) ? back : front).push_back(item);
        pressed = ui.pressedButton();
    }
    detail::DrawUiItems(painter_, back, m, pressed);

    painter_.FillTriangles(stage_.Build(world, StageView::ViewFor(world, w, h), w, h));

    detail::DrawUiItems(painter_, front, m, pressed);
    if (const auto* gui = world.Find<GuiService>()) detail::DrawGuiButtons(painter_, gui->DrawnButtons(), m);
    detail::DrawAdScreen(painter_, CollectAdScreen(world, w, h), m);
    painter_.EndFrame();
}

} // namespace eng
