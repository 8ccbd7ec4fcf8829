// SPDX-License-Identifier: MIT
#include "legacy/ExitPopUp.h"

#include "legacy/PageAnims.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

using legacy::Show;

// Opens and closes the exit panel with the Escape key, which is the back key on Android.
// isNativeExtiOpened decides what the next press does, so it must change together with the panel's
// visibility, as it does in OnFrame and NoClick.
void ExitPopUp::OnCreated() {
    instance() = this;
    Show(ExitInNoNet.Get(), false);
}

void ExitPopUp::OnFrame() {
    if (!eng::Input::KeyDown(eng::KeyCode::Escape)) return;
    if (isNativeExtiOpened) {
        Show(ExitInNoNet.Get(), false);
        isNativeExtiOpened = false;
        return;
    }
    Show(ExitInNoNet.Get(), true);
    eng::Tween::Stop(PopUp.Get());
    legacy::SlideIn(PopUp.Get());
    for (eng::SceneObject* b : {YesBtn.Get(), NoBtn.Get()})
        if (b) {
            // Ends a tween from the last opening and resets the scale before the button is
            // animated again.
            eng::Tween::Stop(b);
            b->transform().SetLocalScale({1, 1, 1});
        }
    legacy::PopButton(YesBtn.Get(), 0.4f);
    legacy::PopButton(NoBtn.Get(), 0.5f);
    isNativeExtiOpened = true;
}

void ExitPopUp::NoClick() {
    Show(ExitInNoNet.Get(), false);
    isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
    eng::Application::Quit();
}
