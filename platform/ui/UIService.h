// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Button;
class SceneObject;
class Graphic;
class InputService;
class World;

// One shown UI element in drawing order, for a renderer: draw `graphic` (if any) over `rect`.
struct UIDrawItem {
    SceneObject* object = nullptr;
    Rect rect;                  // canvas units, y up
    Graphic* graphic = nullptr; // the first enabled Text, Image or Panel of the object, or null
    Button* button = nullptr;   // the enabled Button of the object, or null
};

// What the drive interface and tests see of a shown element.
struct UIElementInfo {
    std::string name;
    std::string path; // from the root (ObjectPath.h)
    std::string kind; // "Button" when the object carries one, else "Text", "Image" or "Panel"
    std::string text; // a Text's own text; for a button, the text of its first shown Text child
    bool interactable = false;
    float fill = 1; // an image's clamped fill amount
    float alpha = 1;
    std::string sprite;
    int pictureWidth = 0, pictureHeight = 0; // a downloaded picture shown by an Image; 0: none
    Color color;
    Rect rect;
    uint32_t id = 0, parent = 0; // the object's and its parent's handle index (0: a root)
    bool catchesPresses = false; // a press on it stops here (a button or a raycast-target graphic)
    // Texts: the size asked for, the size drawn at after shrinking to fit, and the laid-out block (all
    // canvas units, for the screen's current size).
    float fontSize = 0, drawnFontSize = 0;
    Vector2 textSize;
};
nlohmann::json ToJson(const UIElementInfo& info);

class Text;
// How a text lays out in its element's rectangle (canvas units) on a screen: what the renderer draws
// and what ShownElements reports.
const TextFit& FitTextInRect(const Text& text, const Rect& units, const CanvasMetrics& m);

// The retained UI of one World: layout, drawing order, hit testing and clicks.
//
// Shown: an element is shown while its object is active in the hierarchy and no scale on its parent
// chain (its own included) is 0 on x or y. Panels are opened and closed by either, the active flag or
// a scale tween to and from 0; in between a shown element is drawn and clickable at its tweened size.
//
// Layout: an element's rectangle is centred on the sum down the chain of each object's local position
// times the scales of its parents, plus the anchor shift of anchored elements (CanvasMetrics), and
// sized by its UiRect's size times every scale of the chain. Canvas units map to pixels
// through CanvasMetrics for the current screen size (from InputService).
//
// Order: elements are drawn depth first: root objects by their UiRect sortingOrder, then in
// creation order; each object before its children, children in the order they were parented. Later
// in this order is on top: children over their parents, later siblings over earlier ones, later
// created roots over earlier ones.
//
// Clicks, at the input stage just after InputService has applied the frame's events: the press
// arms the topmost element under the pointer that catches presses (a raycast-target graphic or a
// button), passed up to the nearest enabled Button on it or its parents; the release clicks it if
// the topmost such button under the pointer is still that one, shown and interactable. A click
// calls the button's handlers at once, before any component's OnFrame of that frame. UI presses do
// not hide the pointer from the game: Input reads the raw pointer either way, and pressedButton tells
// game code that wants to ignore presses on buttons.
class UIService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 30}; // hit tests after the input events are applied
    explicit UIService(World& world);
    void OnStage(World& world, FrameStage stage) override;
    void OnSceneUnload(World& world) override;

    CanvasMetrics metrics() const;
    // Every shown element, back to front.
    std::vector<UIDrawItem> DrawList() const;
    std::vector<UIElementInfo> ShownElements() const;
    // The topmost shown element catching presses at a point in canvas units, or null.
    SceneObject* HitTest(Vector2 units) const;

    // Clicks the topmost shown, interactable button of that object name as if tapped, running its
    // handlers now. False (and nothing runs) when there is none.
    bool ClickByName(std::string_view name);
    // The objects of that name with a shown, interactable button, topmost first.
    std::vector<SceneObject*> ClickableNamed(std::string_view name) const;
    // Clicks the object's button as ClickByName does; false (and nothing runs) when the object has no shown,
    // interactable button.
    bool Click(const SceneObject& object);

    // The button the held pointer armed, for a pressed look; null when none.
    Button* pressedButton() const;

private:
    Button* ButtonAt(Vector2 units) const;

    World& world_;
    InputService& input_;
    Ref<Button> armed_;
    uint64_t armedPress_ = 0;
};

} // namespace eng
