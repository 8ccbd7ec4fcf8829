// SPDX-License-Identifier: MIT
#include "legacy/samples/InGameSample.h"

#include "legacy/PreLFPage.h"
#include "legacy/samples/LevelCompleteSample.h"

// Keeps the two result buttons off from creation until the delayed EnableBtns call, so an early
// press cannot end the level. After that each press opens its page through the page's shared
// instance, if one is set.
void InGameSample::OnCreated() {
    if (LCBtn) LCBtn->interactable = false;
    if (LFBtn) LFBtn->interactable = false;
}

void InGameSample::OnStarted() {
    if (LvlNo) LvlNo->text = "Level" + std::to_string(CurrentLvl());
    CallLater("EnableBtns", 3.0f);
}

void InGameSample::EnableBtns() {
    if (LCBtn) LCBtn->interactable = true;
    if (LFBtn) LFBtn->interactable = true;
}

void InGameSample::LCClick() {
    if (LevelCompleteSample* page = LevelCompleteSample::instance().Get()) page->Open();
}

void InGameSample::LFClick() {
    if (PreLFPage* page = PreLFPage::instance().Get()) page->Open();
}
