// SPDX-License-Identifier: MIT
#include "legacy/PreLFPage.h"

#include "legacy/PageAnims.h"
#include "legacy/samples/LevelFailSample.h"

using legacy::Show;

// Shows the continue offer and routes its exits: the two offer handlers only hide the page, while
// Close also opens the LevelFailSample page if there is one.
void PreLFPage::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void PreLFPage::Open() {
    sceneObject().SetShown(true);
    // All three offer buttons are hidden first, so nothing stays visible from before and only
    // ContinueBtn comes back.
    Show(ContinueBtn.Get(), false);
    Show(ResumeAlwaysBtn.Get(), false);
    Show(WatchToContinueBtn.Get(), false);
    if (Desc) Desc->text = "Click To Continue To Resume.";
    Show(ContinueBtn.Get(), true);
    legacy::SlideIn(PopUp.Get());
    legacy::PopButton(CloseBtn.Get(), 0.5f);
}

void PreLFPage::WatchVideoBtnClick() {
    sceneObject().SetShown(false);
}
void PreLFPage::ContinueBtnClick() {
    sceneObject().SetShown(false);
}

void PreLFPage::Close() {
    sceneObject().SetShown(false);
    if (LevelFailSample* page = LevelFailSample::instance().Get()) page->Open();
}
