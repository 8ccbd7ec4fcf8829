// SPDX-License-Identifier: MIT
#include "legacy/WelcomeGiftPage.h"

#include "game/CallbacksController.h"
#include "legacy/AdManager.h"
#include "legacy/PageAnims.h"
#include "platform/ui/Button.h"

// Pays the first-run gift and leads back into start-up: claiming adds the coins, disables the
// claim button and closes, and Close hands on to AdManager::LoadFirstScene.
void WelcomeGiftPage::OnCreated() {
    instance() = this;
    sceneObject().SetActive(false);
}

void WelcomeGiftPage::Open() {
    sceneObject().SetActive(true);
    legacy::SlideIn(PopUp.Get());
}

void WelcomeGiftPage::claimBtnClick() {
    // Paid before Close, because the start-up path that Close resumes has to find the gift already
    // given.
    CallbacksController::AddCoins(AdManager::WelcomeGiftReward(), RewardDescType::WelcomeGift,
                                  RewardType::WelcomeGift);
    if (ClaimBtn)
        if (auto* b = ClaimBtn->GetComponent<eng::Button>()) b->interactable = false;
    Close();
}

void WelcomeGiftPage::Close() {
    sceneObject().SetActive(false);
    if (AdManager* m = AdManager::instance().Get()) m->LoadFirstScene();
}
