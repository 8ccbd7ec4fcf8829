// SPDX-License-Identifier: MIT
#include "kit/ScreenKit.h"

#include "platform/core/World.h"
#include "platform/ui/UIFactory.h"

namespace kit {

// Builds the panels, labels, buttons and cards that the screens are made of. The builders are
// layered: PanelObject and Label make an object with its component, InertLabel and Card refine
// those, and the tinted NamedButton starts from SpriteButton. Each returns the object or component
// it made, so a caller can restyle, move or bind it afterwards. Nothing is kept here between
// calls.
eng::SceneObject* PanelObject(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                              eng::Vector2 size, eng::Color color, eng::Anchor anchor) {
    eng::SceneObject* o = eng::CreateUIObject(w, std::move(name), parent, pos, size, anchor);
    o->AddComponent<eng::Panel>(color);
    return o;
}

eng::Text* Label(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize, eng::Color color, eng::Anchor anchor) {
    eng::SceneObject* o = eng::CreateUIObject(w, std::move(name), parent, pos, size, anchor);
    auto* t = o->AddComponent<eng::Text>(std::move(text), fontSize);
    t->color = color;
    return t;
}

// A label that does not catch presses, so text laid over a button leaves the press to the plate
// beneath it.
eng::Text* InertLabel(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                      eng::Vector2 size, std::string text, int fontSize, eng::Color color) {
    eng::Text* t = Label(w, std::move(name), parent, pos, size, std::move(text), fontSize, color);
    t->raycastTarget = false;
    return t;
}

eng::Button* SpriteButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                          eng::Vector2 size, std::string sprite, std::string label, int fontSize,
                          eng::Anchor anchor) {
    // The name is copied here because the label's name is built from it further down.
    eng::SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size, anchor);
    o->AddComponent<eng::Image>(eng::Sprite(std::move(sprite)));
    auto* b = o->AddComponent<eng::Button>();
    // With no label text the button is the bare picture and has no child object, so callers that
    // look for a label must allow for its absence.
    if (label.empty()) return b;
    // The label keeps to one line inside the plate's inner area and shrinks to fit it; a press on it is
    // the plate's.
    eng::Text* t = InertLabel(w, name + "Label", o, {0, size.y * 0.02f}, {size.x * 0.86f, size.y * 0.8f},
                              std::move(label), fontSize);
    t->wrap = false;
    t->bold = true;
    t->shadow = {0, 0, 0, 0.3f};
    return b;
}

eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color, eng::Anchor anchor,
                         int fontSize) {
    // Zero or less asks for a size taken from the plate's height, truncated: a plate 84 units high
    // gets 35, one 120 high gets 50.
    if (fontSize <= 0) fontSize = static_cast<int>(size.y * 0.42f);
    eng::Button* b =
        SpriteButton(w, std::move(name), parent, pos, size, "button", std::move(label), fontSize, anchor);
    // Tints the shared "button" picture. The image is used without a null check, which relies on
    // SpriteButton having added it to this same object.
    b->sceneObject().FindComponent<eng::Image>()->color = color;
    return b;
}

// Builds the button through the overload above, with its default font size, and wires its press to
// the named method in one step.
eng::Button* NamedButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         eng::Vector2 size, std::string label, eng::Color color, eng::Component& target,
                         const char* method, eng::Arg arg) {
    return Bind(NamedButton(w, std::move(name), parent, pos, size, std::move(label), color), target, method,
                std::move(arg));
}

// Returns the button it was given, so a builder call can be wrapped in Bind and still yield the
// button.
eng::Button* Bind(eng::Button* b, eng::Component& target, const char* method, eng::Arg arg) {
    b->onClick.AddListener(target, method, std::move(arg));
    return b;
}

eng::Button* RoundButton(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                         float diameter, const std::string& icon, std::string caption) {
    eng::SceneObject* o = eng::CreateUIObject(w, name, parent, pos, {diameter, diameter});
    o->AddComponent<eng::Image>(eng::Sprite(icon + "_round"));
    auto* b = o->AddComponent<eng::Button>();
    if (!caption.empty()) {
        // The caption is a sibling, so moving the button later does not carry it along; code that
        // shifts one must shift both. Its centre lies 18 units below the button's lower edge: a
        // 96-unit button at y -78 puts it at -144, and with a height of 28 it spans -130 to -158.
        eng::Text* t = InertLabel(w, name + "Caption", parent, {pos.x, pos.y - diameter / 2 - 18},
                                  {diameter + 34, 28}, std::move(caption), 20, kCaption);
        // One line without wrapping; the box is 34 units wider than the button to give longer
        // captions room.
        t->wrap = false;
        t->bold = true;
    }
    return b;
}

eng::Text* Title(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                 eng::Vector2 size, std::string text, int fontSize) {
    eng::Text* t = InertLabel(w, std::move(name), parent, pos, size, std::move(text), fontSize, kGold);
    t->bold = true;
    t->shadow = {0.55f, 0.22f, 0.05f, 1};
    return t;
}

eng::SceneObject* Card(eng::World& w, std::string name, eng::SceneObject* parent, eng::Vector2 pos,
                       eng::Vector2 size, eng::Color color) {
    eng::SceneObject* o = PanelObject(w, std::move(name), parent, pos, size, color);
    // PanelObject has just added this component, so the lookup finds it; the lines below depend on
    // that.
    auto* panel = o->FindComponent<eng::Panel>();
    panel->cornerRadius = 26;
    panel->shadow = true;
    return o;
}

} // namespace kit
