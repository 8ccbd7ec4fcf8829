// SPDX-License-Identifier: MIT
#include "legacy/SharePage.h"

#include "legacy/LegacyCalls.h"
#include "legacy/PageAnims.h"
#include "platform/storage/StoredSettings.h"

// Shows the share pop-up and handles its button, which stores IsFBShared before the native share
// starts, so the flag records the press and not a finished share.
void SharePage::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void SharePage::Open() {
    sceneObject().SetShown(true);
    legacy::SlideIn(PopUp.Get());
    legacy::PopButton(CloseBtn.Get(), 2.5f);
}

void SharePage::ShareClick() {
    eng::StoredSettings::SetString("IsFBShared", "true");
    legacy::calls::ShareNative();
    Close();
}

void SharePage::Close() {
    sceneObject().SetShown(false);
}
