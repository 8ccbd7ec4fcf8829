// SPDX-License-Identifier: MIT
#include "legacy/MenuAdPage.h"

#include "platform/tween/Tween.h"

// Runs the advert's show and hide cycle: the object starts hidden, Open queues showMenuAd for one
// second later, and a click or Close hides it again.
void MenuAdPage::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void MenuAdPage::Open() {
    CallLater("showMenuAd", 1.0f);
}

void MenuAdPage::showMenuAd() {
    sceneObject().SetShown(true);
    if (MenuAdImg)
        eng::Tween::FadeTo(&MenuAdImg->sceneObject(), 1.0f, {.time = 1.0f, .ignoretimescale = true});
    if (eng::SceneObject* close = CloseBtn.Get()) {
        // ScaleFrom grows the button to the scale it has now, so full size is set first as the end
        // point.
        close->transform().SetLocalScale({1, 1, 1});
        eng::Tween::ScaleFrom(
            close, {.x = 0, .y = 0, .time = 0.4f, .delay = 2.5f, .easetype = eng::EaseType::Spring});
    }
}

void MenuAdPage::MenuAdClick() {
    Close();
}

void MenuAdPage::Close() {
    sceneObject().SetShown(false);
}
