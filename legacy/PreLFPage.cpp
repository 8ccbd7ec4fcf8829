// SPDX-License-Identifier: MIT
#include "legacy/PreLFPage.h"

#include "legacy/PageAnims.h"
#include "legacy/samples/LevelFailSample.h"

using legacy::Show;

// Shows the offer to continue: the watch and continue buttons just hide the page, while Close
// hides it and hands over to LevelFailSample.
void PreLFPage::OnCreated() {
    instance() = this;
    sceneObject().SetActive(false);
}

void PreLFPage::Open() {
    sceneObject().SetActive(true);
    // All three buttons go off first, so whatever the scene or an earlier opening left on is
    // cleared before ContinueBtn alone is shown.
    Show(ContinueBtn.Get(), false);
    Show(ResumeAlwaysBtn.Get(), false);
    Show(WatchToContinueBtn.Get(), false);
    if (Desc) Desc->text = "Click To Continue To Resume.";
    Show(ContinueBtn.Get(), true);
    legacy::SlideIn(PopUp.Get());
    legacy::PopButton(CloseBtn.Get(), 0.5f);
}

void PreLFPage::WatchVideoBtnClick() {
    sceneObject().SetActive(false);
}
void PreLFPage::ContinueBtnClick() {
    sceneObject().SetActive(false);
}

void PreLFPage::Close() {
    sceneObject().SetActive(false);
    // With no LevelFailSample instance the page closes and nothing follows it.
    if (LevelFailSample* page = LevelFailSample::instance().Get()) page->Open();
}
