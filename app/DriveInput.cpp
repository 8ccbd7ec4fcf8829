// SPDX-License-Identifier: MIT
// Drive commands that act as the person at the screen: pointer, swipe, back key, clicks, the UI list.
#include "app/Drive.h"
#include "app/DriveArgs.h"
#include "platform/input/InputService.h"
#include "platform/render/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

namespace app {

using nlohmann::json;

namespace {
// A coordinate or a duration: the value as a float, refused as not a number when absent too.
eng::Result<float> Coordinate(const json& cmd, const char* key) {
    JJ_TRY_SET(const double v, Number(Field(cmd, key), key));
    return static_cast<float>(v);
}
} // namespace

// Collects what an object's Text, Image and Button components show into one flat JSON object, or
// gives null when it has none of the three. Keys of absent components are left out, so a Button
// alone gives just "interactable".
json ObjectUiState(eng::SceneObject& o) {
    json ui = json::object();
    if (auto* t = o.FindComponent<eng::Text>()) {
        ui["text"] = t->text;
        ui["alpha"] = t->alpha();
    }
    if (auto* i = o.FindComponent<eng::Image>()) {
        ui["fill"] = i->ClampedFill();
        // Written after the Text's value under the same key, so for an object with both components
        // "alpha" is the Image's.
        ui["alpha"] = i->alpha();
        ui["sprite"] = i->sprite.name;
    }
    if (auto* b = o.FindComponent<eng::Button>()) ui["interactable"] = b->IsInteractable();
    return ui.empty() ? json(nullptr) : ui;
}

// Registers the commands below. Each handler that needs the world keeps a reference to it, so the
// App must outlive the Drive's commands. Pointer and key only hand input over and return, without
// running a frame themselves; swipe runs frames until its gesture is done.
void Drive::AddInputCommands() {
    eng::World& w = app_.world();
    objectUiState_ = ObjectUiState;

    Add({"pointer", "action: \"down\", \"move\" or \"up\"; x, y: 0..1 of the screen from the bottom left",
         R"({"ok":true})", [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const std::string action, Text(Field(cmd, "action"), "action"));
             // Left without a value on purpose of the chain below: each branch either sets it or
             // returns, so it is set by the time it is queued.
             eng::PointerAction a;
             if (action == "down")
                 a = eng::PointerAction::Down;
             else if (action == "move")
                 a = eng::PointerAction::Move;
             else if (action == "up")
                 a = eng::PointerAction::Up;
             else
                 return eng::Error{"\"action\" must be \"down\", \"move\" or \"up\""};
             JJ_TRY_SET(const float x, Coordinate(cmd, "x"));
             JJ_TRY_SET(const float y, Coordinate(cmd, "y"));
             // Reached only when the action and both coordinates have been read, so a refused
             // command queues nothing.
             w.Get<eng::InputService>().QueuePointer(a, x, y);
             return Ok();
         }});

    Add({"swipe", "from [x, y], to [x, y] (0..1 from the bottom left), seconds (default 0.1)",
         R"({"ok":true,"frame":240})", [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const eng::Vector2 from, Point(Field(cmd, "from"), "from"));
             JJ_TRY_SET(const eng::Vector2 to, Point(Field(cmd, "to"), "to"));
             float seconds = 0.1f;
             if (cmd.contains("seconds")) {
                 // The first argument is the variable above, not a new declaration; a declaration
                 // would live only inside these braces and leave the default of 0.1 in force.
                 JJ_TRY_SET(seconds, Coordinate(cmd, "seconds"));
             }
             // Both ends pass, so 0 and 60 are taken. The limit also bounds the gesture that the
             // loop below waits for.
             if (seconds < 0 || seconds > 60) return eng::Error{"\"seconds\" must be between 0 and 60"};
             auto& input = w.Get<eng::InputService>();
             input.ScriptSwipe(from, to, seconds);
             // The answer is held back until the gesture has played out. The quit test ends the
             // loop early when the game asks to quit midway, with the script still running.
             while (input.ScriptRunning() && !w.quitRequested)
                 w.Frame();
             return Ok({{"frame", w.clock().frameCount()}});
         }});

    Add({"key", "key: \"back\"", R"({"ok":true})", [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const std::string key, Text(Field(cmd, "key"), "key"));
             if (key != "back") return eng::Error{"\"key\" must be \"back\""};
             w.Get<eng::InputService>().ScriptKeyPress(eng::Key::Back);
             return Ok();
         }});

    // Tries the ways to name a button in a fixed order: a text with a slash as a path, then the
    // name of a shown button, then a path of one segment, and last an immediate-mode label. The
    // first click that succeeds ends the search.
    Add({"click",
         "button: the button's object, by its path or its name (a name that several shown buttons carry is "
         "refused with their paths); else the label of an immediate-mode button",
         R"({"ok":true})", [&w](const json& cmd) -> eng::Result<json> {
             JJ_TRY_SET(const std::string name, NeedText(cmd, "button"));
             auto& ui = w.Get<eng::UIService>();
             // A text with a slash is settled in this branch, by a click or an error, and is never
             // tried as a name or a label.
             if (name.find('/') != std::string::npos) {
                 JJ_TRY_SET(const eng::SceneObject* o, ObjectAt(w, name));
                 if (ui.Click(*o)) return Ok();
                 return eng::Error{"'" + name + "' is not a shown, interactable button"};
             }
             const std::vector<eng::SceneObject*> named = ui.ClickableNamed(name);
             // Two buttons named Play are refused rather than the first one clicked, and the
             // answer gives both paths, parted by a comma.
             if (named.size() > 1) {
                 std::string paths;
                 for (const eng::SceneObject* o : named)
                     paths += (paths.empty() ? "" : ", ") + eng::PathOf(*o);
                 return eng::Error{"'" + name + "' names " + std::to_string(named.size()) +
                                   " shown buttons: " + paths + "; name one by its path"};
             }
             if (named.size() == 1 && ui.Click(*named[0])) return Ok();
             // "Play[2]": a path of one segment.
             if (const eng::SceneObject* o = eng::FindByPath(w, name).object;
                 named.empty() && o && ui.Click(*o))
                 return Ok();
             if (eng::ImmediateGui::ClickByLabel(name)) return Ok();
             return eng::Error{"no shown, interactable button named '" + name + "'"};
         }});

    Add({"ui", "every shown element, topmost last, with its name and its path from the root",
         R"({"ok":true,"elements":[{"name":"Play","kind":"Button","text":"PLAY","rect":[-150,5,300,110]}]})",
         [&w](const json&) {
             json elements = json::array();
             const auto& ui = w.Get<eng::UIService>();
             for (const auto& info : ui.ShownElements())
                 elements.push_back(eng::ToJson(info));
             // The adverts over the UI, in the same canvas units, so a script can see what they cover.
             const eng::CanvasMetrics m = ui.metrics();
             json banners = json::array();
             for (const auto& b : eng::CollectAdScreen(w, m.screenWidth, m.screenHeight).banners) {
                 // The position goes through PixelsToUnits while the sizes are only divided by the
                 // scale. Subtracting the height turns the top edge into the bottom one: at scale
                 // 2, a banner 100 pixels high with its top at 480 units gives y = 480 - 50 = 430
                 // and height 50.
                 const eng::Vector2 topLeft = m.PixelsToUnits({b.rect.x, b.rect.y});
                 banners.push_back({{"format", eng::AdFormatName(b.format)},
                                    {"rect",
                                     {topLeft.x, topLeft.y - b.rect.height / m.scale, b.rect.width / m.scale,
                                      b.rect.height / m.scale}}});
             }
             return Ok(
                 {{"elements", elements}, {"banners", banners}, {"screen", {m.screenWidth, m.screenHeight}}});
         }});
}

} // namespace app
