// SPDX-License-Identifier: MIT
#include "legacy/WelcomeGiftPage.h"

#include "kit/CallbacksController.h"
#include "legacy/AdManager.h"
#include "legacy/PageAnims.h"
#include "platform/ui/Button.h"

// Shows the welcome gift and pays it out: claiming adds the coins, turns the claim button off and
// closes the page, and Close hands control to AdManager::LoadFirstScene.
void WelcomeGiftPage::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void WelcomeGiftPage::Open() {
    sceneObject().SetShown(true);
    legacy::SlideIn(PopUp.Get());
}

void WelcomeGiftPage::claimBtnClick() {
    CallbacksController::AddCoins(AdManager::WelcomeGiftReward(), RewardDescType::WelcomeGift,
                                  RewardType::WelcomeGift);
    // Open does not turn the button back on, so another press on it does not pay again.
    if (ClaimBtn)
        if (auto* b = ClaimBtn->FindComponent<eng::Button>()) b->interactable = false;
    Close();
}

void WelcomeGiftPage::Close() {
    sceneObject().SetShown(false);
    if (AdManager* m = AdManager::instance().Get()) m->LoadFirstScene();
}
