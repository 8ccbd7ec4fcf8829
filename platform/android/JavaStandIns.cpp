// SPDX-License-Identifier: MIT
#include "platform/android/JavaStandIns.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

namespace eng {
namespace {
// Over the scenes' UI and the apps' own overlays.
constexpr int kWebViewOrder = 960;
// Above the web view's 960, so a toast stays readable while the page is open.
constexpr int kToastOrder = 990;
constexpr float kToastSeconds = 2.5f;

// Only the address of this constant matters: it is the key of the toast's slot among the World's
// class fields.
const char kToastSlot = 0;
// The slot belongs to the World, so toasts of two Worlds do not replace each other.
Ref<SceneObject>& CurrentToast(World& world) {
    return ClassFields(world).Get<Ref<SceneObject>>(&kToastSlot, [] { return Ref<SceneObject>{}; });
}

Button* OverlayButton(World& world, SceneObject* parent, const char* name, Vector2 pos, const char* label,
                      Color colour) {
    SceneObject* o = CreateUIObject(world, name, parent, pos, {360, 80});
    o->AddComponent<Image>(Sprite("button"))->color = colour;
    auto* b = o->AddComponent<Button>();
    SceneObject* caption = CreateUIObject(world, std::string(name) + "Label", o, {0, 0}, {360, 80});
    auto* t = caption->AddComponent<Text>(label, 34);
    // The caption covers the whole button, so it is kept out of hit tests and presses reach the
    // button itself.
    t->raycastTarget = false;
    return b;
}
} // namespace

void ShowDesktopToast(World& world, const std::string& text) {
    Ref<SceneObject>& current = CurrentToast(world);
    // Get() is null once the earlier toast has expired; one still showing is removed now, so that
    // two never overlap.
    if (SceneObject* old = current.Get()) world.Destroy(old);
    SceneObject* toast = CreateUIObject(world, "JavaToast", nullptr, {0, -330}, {480, 90});
    toast->FindComponent<UiRect>()->sortingOrder = kToastOrder;
    auto* plate = toast->AddComponent<Panel>(Color{0.1f, 0.1f, 0.12f, 0.9f});
    // Neither plate nor caption takes hits, so controls under the toast stay usable while it
    // shows.
    plate->raycastTarget = false;
    SceneObject* caption = CreateUIObject(world, "JavaToastText", toast, {0, 0}, {460, 80});
    auto* t = caption->AddComponent<Text>(text, 28);
    t->raycastTarget = false;
    // Without this, a scene change within the 2.5 s would take the toast away early.
    world.KeepAcrossScenes(toast);
    // The delay is tied to this object, so a replacement toast gets its own full time, whatever
    // was left of the one before.
    world.Destroy(toast, kToastSeconds);
    current = toast;
}

bool WebViewActivityStandIn::CallStatic(World& world, std::string_view method,
                                        const std::vector<std::string>& args) {
    // A missing argument reads as an empty text, so a call with too few arguments still runs and
    // never indexes past the end.
    const auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    if (method == "SetToastObj") {
        Log::Info(std::string("WebViewActivity: toasts go to ") + kWebViewAnswerObject);
    } else if (method == "ShowToastMessage") {
        ShowDesktopToast(world, arg(0));
    } else if (method == "hideWebView") {
        // The hide message goes out even if no page is open, so the app gets an answer to each
        // hide call.
        CloseWebView(world, true);
    } else if (method == "FBShare" || method == "shareIt") {
        Log::Info("WebViewActivity: share sheet with \"" + arg(0) + "\"");
        ShowDesktopToast(world, "Shared: " + arg(0));
    } else {
        // The bridge turns this into its error line for a missing method and a false result for
        // the caller.
        return false;
    }
    return true;
}

void WebViewActivityStandIn::Attached(World& world) {
    // One page at a time: attaching again while it is open keeps the page and its key handler.
    if (overlay_) return;
    SceneObject* page = CreateUIObject(world, "JavaWebView", nullptr, {0, 0}, {540, 960});
    page->FindComponent<UiRect>()->sortingOrder = kWebViewOrder;
    page->AddComponent<Panel>(Color{0.95f, 0.95f, 0.97f, 1});
    SceneObject* bar = CreateUIObject(world, "JavaWebViewBar", page, {0, 430}, {540, 100});
    bar->AddComponent<Panel>(Color{0.2f, 0.45f, 0.85f, 1})->raycastTarget = false;
    SceneObject* title = CreateUIObject(world, "JavaWebViewTitle", bar, {0, 0}, {520, 90});
    title->AddComponent<Text>("More Games", 40)->raycastTarget = false;
    SceneObject* note = CreateUIObject(world, "JavaWebViewNote", page, {0, 180}, {500, 200});
    auto* noteText = note->AddComponent<Text>("The publisher's games page.\nBack closes it.", 30);
    noteText->color = Color{0.15f, 0.15f, 0.2f, 1};
    noteText->raycastTarget = false;

    // The listener takes its own copy, because the press comes after this function has returned.
    const std::string self = Application::identifier();
    // The listeners answer through the bridge's inbox, so the app's method runs at the input stage
    // like any message from Java, not inside the click itself.
    OverlayButton(world, page, "JavaWebViewOpen", {0, -20}, "Open store page", {0.3f, 0.7f, 0.4f, 1})
        ->onClick.AddListener(
            [&world, self] { world.Get<JavaBridge>().SendMessage(kWebViewAnswerObject, "OpenLink", self); });
    OverlayButton(world, page, "JavaWebViewExit", {0, -130}, "Quit game", {0.85f, 0.3f, 0.3f, 1})
        ->onClick.AddListener(
            [&world] { world.Get<JavaBridge>().SendMessage(kWebViewAnswerObject, "ExitApp", ""); });
    OverlayButton(world, page, "JavaWebViewClose", {0, -240}, "Close", {0.27f, 0.55f, 0.85f, 1})
        ->onClick.AddListener([this, &world] { CloseWebView(world, true); });
    world.KeepAcrossScenes(page);
    overlay_ = page;
    // Returning true consumes the key, which keeps it from the game; other keys, or Back with no
    // page open, return false and pass through.
    backKey_ = world.Get<InputService>().AddKeyHandler([this, &world](Key key) {
        if (key != Key::Back || !overlay_) return false;
        Log::Info("WebViewActivity: back closes the web view");
        CloseWebView(world, true);
        return true;
    });
    Log::Info("WebViewActivity: web view shown");
}

// Common end of the page for hideWebView, the Close button and the back key. With no page open,
// the destroy is skipped but the message is still sent if tellApp is set.
void WebViewActivityStandIn::CloseWebView(World& world, bool tellApp) {
    if (SceneObject* page = overlay_.Get()) world.Destroy(page);
    // Cleared here so that webViewOpen() is false at once and Attached can build a new page,
    // whenever the World carries out the destroy.
    overlay_ = nullptr;
    // Ends the key handler along with the page, so the back key goes to the game again.
    backKey_.Reset();
    if (tellApp) world.Get<JavaBridge>().SendMessage(kWebViewAnswerObject, kWebViewHiddenMessage, "hidden");
}

// An empty argument list gives a blank toast, not a failure; any method name other than
// ShowMessage returns false, which the bridge logs as a missing method.
bool PassMsgActivityStandIn::CallStatic(World& world, std::string_view method,
                                        const std::vector<std::string>& args) {
    if (method != "ShowMessage") return false;
    ShowDesktopToast(world, args.empty() ? std::string() : args.front());
    return true;
}

} // namespace eng
