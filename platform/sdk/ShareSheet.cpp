// SPDX-License-Identifier: MIT
#include "platform/sdk/ShareSheet.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/net/FormEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

namespace eng {
namespace {
// Over the game, the publisher's overlays and adverts' status line: the system's sheet covers the app.
constexpr int kSheetOrder = 990;

// The address that opens the target app with the shared text, as a phone hands it over; without one the
// target only closes the sheet.
using TargetAddress = std::string (*)(const SharedSheet&);

// Only the text travels; the subject has no place in this address. Escaping keeps an ampersand or
// a space in the text inside the one query value.
std::string WhatsAppAddress(const SharedSheet& s) {
    return "https://api.whatsapp.com/send?text=" + FormEscape(s.text);
}
// Subject and text are escaped one by one, so neither can run into the parameter that follows it.
std::string MailAddress(const SharedSheet& s) {
    return "https://mail.google.com/mail/?view=cm&fs=1&su=" + FormEscape(s.subject) +
           "&body=" + FormEscape(s.text);
}

// `name` names the icon object and prefixes its two text children. The first letter of `label` is
// drawn large on the icon, so a label needs at least one character. A null `address` makes a
// target that only closes the sheet.
struct Target {
    const char* name;
    const char* label;
    Color color;
    TargetAddress address;
};
constexpr Target kTargets[] = {
    {"shareWhatsApp", "WhatsApp", {0.15f, 0.68f, 0.38f, 1}, WhatsAppAddress},
    {"shareMessages", "Messages", {0.2f, 0.55f, 0.95f, 1}, nullptr},
    {"shareMail", "Gmail", {0.86f, 0.27f, 0.22f, 1}, MailAddress},
    {"shareCopy", "Copy", {0.45f, 0.47f, 0.52f, 1}, nullptr},
};

Text* AddText(World& w, const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size,
              std::string text, int fontSize, Color color, TextAnchor align = TextAnchor::MiddleLeft) {
    SceneObject* o = CreateUIObject(w, name, parent, pos, size);
    auto* t = o->AddComponent<Text>(std::move(text), fontSize);
    t->color = color;
    t->alignment = align;
    // The initial covers its whole icon button, so a text that caught taps would keep them from
    // the button beneath it.
    t->raycastTarget = false;
    return t;
}
} // namespace

void ShareSheet::Open(std::string subject, std::string text) {
    Log::Info("Share sheet: " + subject + " | " + text);
    // Copied, not moved: both strings are still needed for the dialog below. A second Open while
    // the sheet is up adds another record but reuses the same dialog, which then shows the newer
    // content.
    opened_.push_back({subject, text});
    if (!dialog_) Build();
    SceneObject* dialog = dialog_.Get();
    if (Text* s = subjectText_.Get()) s->text = std::move(subject);
    if (Text* t = bodyText_.Get()) t->text = std::move(text);
    dialog->SetShown(true);
}

void ShareSheet::Close() {
    if (dialog_) dialog_->SetShown(false);
}

// `taken_` is the index of the first sheet not yet handed out. With three sheets opened and
// `taken_` at 1, this returns the second and third and sets it to 3; another call straight after
// returns an empty list. Entries must therefore not be removed from `opened_` without adjusting
// `taken_`.
std::vector<SharedSheet> ShareSheet::TakeNew() {
    std::vector<SharedSheet> fresh(opened_.begin() + static_cast<std::ptrdiff_t>(taken_), opened_.end());
    taken_ = opened_.size();
    return fresh;
}

void ShareSheet::Build() {
    World& w = world_;
    w.BeginBuild();
    // A dim backdrop over the whole screen; a tap on it dismisses the sheet, as on a phone.
    SceneObject* root = CreateUIObject(w, "ShareSheet", nullptr, {0, 0}, {2400, 2400});
    root->FindComponent<UiRect>()->sortingOrder = kSheetOrder;
    root->AddComponent<Panel>(Color{0, 0, 0, 0.55f});
    auto* dismiss = root->AddComponent<Button>();
    // The tap handlers hold this reference and test it before use, as they live on buttons inside
    // the dialog itself.
    Ref<SceneObject> self(root);
    dismiss->onClick.AddListener([self] {
        if (self) self->SetShown(false);
    });

    SceneObject* card = CreateUIObject(w, "shareCard", root, {0, -310}, {540, 380}, Anchor::Bottom);
    auto* cardImage = card->AddComponent<Image>(Sprite("panel"));
    cardImage->color = {0.98f, 0.98f, 0.99f, 1};
    AddText(w, "shareTitle", card, {0, 160}, {480, 36}, "Share via", 24, {0.35f, 0.36f, 0.4f, 1});
    // Subject and body start empty and are kept by reference, because Open fills them in on each
    // call while the rest of the card stays as built.
    subjectText_ = AddText(w, "shareSubject", card, {0, 118}, {480, 40}, "", 28, {0.1f, 0.1f, 0.12f, 1});
    bodyText_ = AddText(w, "shareText", card, {0, 52}, {480, 84}, "", 18, {0.3f, 0.31f, 0.35f, 1},
                        TextAnchor::UpperLeft);
    // Four icons, 120 apart, stand at -180, -60, 60 and 180, centred on the card. A fifth would
    // land at 300, past the card's half width of 270.
    float x = -180;
    for (const Target& t : kTargets) {
        SceneObject* icon = CreateUIObject(w, t.name, card, {x, -50}, {84, 84});
        auto* img = icon->AddComponent<Image>(Sprite("button"));
        img->color = t.color;
        auto* b = icon->AddComponent<Button>();
        // The buttons are built once but serve every later sheet, so the handler looks up the
        // newest record when tapped and captures no text here.
        b->onClick.AddListener([this, self, address = t.address] {
            if (!self) return;
            self->SetShown(false);
            // Picking an app leaves this one for it (the focus goes), as on a phone.
            if (address && !opened_.empty()) world_.Get<AppService>().OpenURL(address(opened_.back()));
        });
        AddText(w, std::string(t.name) + "Initial", icon, {0, 0}, {84, 84}, std::string(1, t.label[0]), 40,
                {1, 1, 1, 1}, TextAnchor::MiddleCenter);
        AddText(w, std::string(t.name) + "Label", card, {x, -118}, {120, 30}, t.label, 18,
                {0.25f, 0.26f, 0.3f, 1}, TextAnchor::MiddleCenter);
        x += 120;
    }
    // The dialog is built once and shown again by later calls, so it has to outlast the scene it
    // was first opened in.
    w.KeepAcrossScenes(root);
    w.EndBuild();
    dialog_ = root;
}

} // namespace eng
