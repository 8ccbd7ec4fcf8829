// SPDX-License-Identifier: MIT
#include "platform/ui/UIService.h"

#include "platform/core/ObjectPath.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/net/ImageDecode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// A scale this small draws nothing visible; it counts as closed (tweens to 0 may stop just short).
constexpr float kClosedScale = 1e-5f;

// Disabled components and ones being destroyed are passed over, so a later enabled component of
// the same type can take their place.
template <class T> T* FirstEnabled(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* t = ComponentCast<T>(c.get()); t && t->enabled() && !t->IsDestroying()) return t;
    return nullptr;
}

// A root without a UiRect sorts as 0, level with the default sortingOrder.
int SortingOrder(const SceneObject& root) {
    auto* rt = root.FindComponent<UiRect>();
    return rt ? rt->sortingOrder : 0;
}

// Appends `o` and then its subtree to `out`, carrying the summed centre and multiplied scale down
// the recursion. With a parent centre of (100, 0) and scale 2, a child at local (10, 5) with scale
// 0.5 gets centre (120, 10) and scale 1, so a 100 x 100 UiRect covers 100 x 100 units.
void Visit(const CanvasMetrics& m, SceneObject& o, Vector2 parentCentre, Vector2 parentScale,
           std::vector<UIDrawItem>& out) {
    // Returning here drops the whole subtree, which is why testing each object's own flag is
    // enough.
    if (o.IsDestroying() || !o.shownFlag()) return;
    const Vector3 lp = o.transform().localPosition();
    const Vector3 ls = o.transform().localScale();
    const Vector2 scale{parentScale.x * ls.x, parentScale.y * ls.y};
    // The product down the chain is tested, not the object's own scale: 0.001 inside 0.001 gives
    // 1e-6 and counts as closed. A negative scale passes, hence the absolute values.
    if (std::abs(scale.x) < kClosedScale || std::abs(scale.y) < kClosedScale) return;
    // Only the parents' scale moves the centre; the object's own scale resizes it in place.
    Vector2 centre{parentCentre.x + parentScale.x * lp.x, parentCentre.y + parentScale.y * lp.y};
    auto* rt = o.FindComponent<UiRect>();
    // The shift is added after scaling, so parent scales do not stretch it, and children inherit
    // it through `centre`.
    if (rt && rt->anchor != Anchor::Centre) centre = centre + m.AnchorShift(rt->anchor);
    Graphic* graphic = FirstEnabled<Graphic>(o);
    Button* button = FirstEnabled<Button>(o);
    // Objects with neither part add no item, but their children are still visited. Without a
    // UiRect the item is listed with a zero size.
    if (graphic || button) {
        Vector2 size = rt ? rt->size : Vector2{};
        out.push_back({&o, Rect::FromCentre(centre, {std::abs(size.x * scale.x), std::abs(size.y * scale.y)}),
                       graphic, button});
    }
    for (Transform* child : o.transform().children())
        Visit(m, child->sceneObject(), centre, scale, out);
}

bool CatchesPresses(const UIDrawItem& item) {
    return item.button || (item.graphic && item.graphic->raycastTarget);
}

// The button a press on `hit` goes to: the nearest enabled one on it or its parents, if interactable.
Button* ButtonFor(SceneObject* hit) {
    // The nearest enabled button ends the search even when it is not interactable: the press is
    // then dropped rather than handed to a button further up. A null `hit` gives null.
    for (SceneObject* o = hit; o; o = o->parent())
        if (Button* b = FirstEnabled<Button>(*o)) return b->interactable ? b : nullptr;
    return nullptr;
}

} // namespace

UIService::UIService(World& world) : world_(world), input_(world.Get<InputService>()) {}

CanvasMetrics UIService::metrics() const {
    return CanvasMetrics::For(input_.screenWidth(), input_.screenHeight());
}

// The list is rebuilt on each call, so callers see the hierarchy as it is now. Its items hold raw
// pointers and should not be kept while objects may be destroyed.
std::vector<UIDrawItem> UIService::DrawList() const {
    std::vector<SceneObject*> roots;
    for (auto& o : world_.objects())
        if (!o->parent() && !o->IsDestroying()) roots.push_back(o.get());
    // The sort must be stable: roots with equal sortingOrder keep their order in the world's
    // object list.
    std::stable_sort(roots.begin(), roots.end(),
                     [](SceneObject* a, SceneObject* b) { return SortingOrder(*a) < SortingOrder(*b); });
    const CanvasMetrics m = metrics();
    std::vector<UIDrawItem> out;
    for (SceneObject* root : roots)
        Visit(m, *root, {0, 0}, {1, 1}, out);
    return out;
}

SceneObject* UIService::HitTest(Vector2 units) const {
    auto items = DrawList();
    // Walking the list backwards meets the topmost element first. Graphics that are not raycast
    // targets let the search go on to what lies below.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (CatchesPresses(*it) && it->rect.Contains(units)) return it->object;
    return nullptr;
}

void UIService::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // Frames without a press or release end here and skip building the draw list.
    if (!input_.pointerDown() && !input_.pointerUp()) return;
    const Vector2 at = metrics().NormalisedToUnits(input_.pointerPosition());
    SceneObject* hit = HitTest(at);
    // The press is handled before the release, so a tap that starts and ends within one frame both
    // arms and clicks.
    if (input_.pointerDown()) {
        armed_ = ButtonFor(hit);
        armedPress_ = input_.pressCount();
    }
    if (input_.pointerUp()) {
        // The armed button is read out and cleared before its handlers run, so they no longer find
        // it armed. Only the press and release positions are compared: a pointer that slides off
        // and comes back still clicks.
        Button* armed = armed_.Get();
        armed_ = nullptr;
        if (armed && armedPress_ == input_.pressCount() && ButtonFor(hit) == armed) armed->onClick.Invoke();
    }
}

// A press begun in the old scene must not click anything after the unload.
void UIService::OnSceneUnload(World&) {
    armed_ = nullptr;
}

Button* UIService::pressedButton() const {
    // A differing count means the input has moved on to a press this service has not armed for, so
    // the earlier button is not reported.
    if (!input_.pointerHeld() || armedPress_ != input_.pressCount()) return nullptr;
    return armed_.Get();
}

// No hit test is made, so a matching button covered by another element is clicked too.
bool UIService::ClickByName(std::string_view name) {
    auto items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->button && it->button->interactable && it->object->name == name) {
            // Handlers may change the UI and leave `items` out of date, so the loop must not
            // continue after them.
            it->button->onClick.Invoke();
            return true;
        }
    return false;
}

std::vector<SceneObject*> UIService::ClickableNamed(std::string_view name) const {
    std::vector<SceneObject*> found;
    auto items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->button && it->button->interactable && it->object->name == name) found.push_back(it->object);
    return found;
}

bool UIService::Click(const SceneObject& object) {
    for (const UIDrawItem& item : DrawList())
        if (item.object == &object && item.button && item.button->interactable) {
            item.button->onClick.Invoke();
            return true;
        }
    return false;
}

std::vector<UIElementInfo> UIService::ShownElements() const {
    std::vector<UIElementInfo> out;
    const CanvasMetrics m = metrics();
    for (const UIDrawItem& item : DrawList()) {
        UIElementInfo info;
        info.name = item.object->name;
        info.path = PathOf(*item.object);
        info.rect = item.rect;
        info.id = item.object->Id().index;
        info.parent = item.object->parent() ? item.object->parent()->Id().index : 0;
        info.catchesPresses = CatchesPresses(item);
        if (item.graphic) {
            info.kind = std::string(item.graphic->ClassName());
            info.alpha = item.graphic->alpha();
            info.color = item.graphic->color;
        }
        // The cast of a null graphic gives null, so items with only a button skip this block and
        // the image one.
        if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            info.text = text->text;
            const TextFit& fit = FitTextInRect(*text, item.rect, m);
            info.fontSize = static_cast<float>(text->fontSize);
            // The fit is in pixels and is divided back to canvas units: at scale 1.5 a font size
            // of 20 asks for 30 pixels, and if shrunk to 24 it reports 16.
            info.drawnFontSize = static_cast<float>(fit.pixelSize) / m.scale;
            info.textSize = {fit.width / m.scale, fit.height / m.scale};
        }
        if (auto* image = dynamic_cast<Image*>(item.graphic)) {
            info.fill = image->ClampedFill();
            info.sprite = image->sprite.name;
            if (image->sprite.pixels) {
                info.pictureWidth = image->sprite.pixels->width;
                info.pictureHeight = image->sprite.pixels->height;
            }
        }
        // This comes after the graphic so that "Button" replaces its kind. A Text on the button's
        // own object takes precedence over a child label.
        if (item.button) {
            info.kind = "Button";
            info.interactable = item.button->interactable;
            if (info.text.empty())
                if (auto* label = item.object->FindComponentInChildren<Text>()) info.text = label->text;
        }
        out.push_back(std::move(info));
    }
    return out;
}

const TextFit& FitTextInRect(const Text& text, const Rect& units, const CanvasMetrics& m) {
    // Rounds to whole pixels, with at least 1: size 1 at scale 0.3 would otherwise become 0.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * m.scale)));
    return FitText(text.text, px, units.width * m.scale, units.height * m.scale, text.wrap,
                   text.bold ? FontFace::SansBold : FontFace::Sans);
}

nlohmann::json ToJson(const UIElementInfo& info) {
    nlohmann::json j = {{"name", info.name},
                        {"path", info.path},
                        {"kind", info.kind},
                        {"text", info.text},
                        {"interactable", info.interactable},
                        {"fill", info.fill},
                        {"alpha", info.alpha},
                        {"sprite", info.sprite},
                        {"color", {info.color.r, info.color.g, info.color.b, info.color.a}},
                        {"rect", {info.rect.x, info.rect.y, info.rect.width, info.rect.height}},
                        {"id", info.id},
                        {"parent", info.parent},
                        {"catchesPresses", info.catchesPresses}};
    if (info.pictureWidth > 0) j["picture"] = {info.pictureWidth, info.pictureHeight};
    // A button that carries its own Text has the kind "Button", so these sizes are left out for
    // it.
    if (info.kind == "Text") {
        j["fontSize"] = info.fontSize;
        j["drawnFontSize"] = info.drawnFontSize;
        j["textSize"] = {info.textSize.x, info.textSize.y};
    }
    return j;
}

} // namespace eng
