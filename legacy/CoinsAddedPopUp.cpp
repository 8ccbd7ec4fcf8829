// SPDX-License-Identifier: MIT
#include "legacy/CoinsAddedPopUp.h"

#include "kit/CallbacksController.h"
#include "legacy/AdManager.h"
#include "legacy/LegacyCalls.h"
#include "legacy/PageAnims.h"
#include "platform/tween/Tween.h"

// Shows the page that thanks the player for a reward, and pays for one more video. The page
// registers itself and hides at creation; Open fills in both texts and shows it. A press on the
// watch button asks for a rewarded video, whose callback adds the coins, shows a toast and hides
// the page again.
void CoinsAddedPopUp::OnCreated() {
    instance() = this;
    sceneObject().SetShown(false);
}

void CoinsAddedPopUp::Open(int Coins, RewardDescType rewardType) {
    sceneObject().SetShown(true);
    if (Desc) {
        switch (rewardType) {
        case RewardDescType::WatchVideo:
            Desc->text = "Thank you for Watching!";
            break;
        case RewardDescType::Sharing:
            Desc->text = "Thank you for Sharing!";
            break;
        case RewardDescType::Rating:
            Desc->text = "Thank you for Rating!";
            break;
        case RewardDescType::Notification:
        case RewardDescType::Other:
            // Cleared so the thanks of an earlier opening does not stay on the page.
            Desc->text = "";
            break;
        default:
            break; // keeps the description it had
        }
    }
    if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";
    legacy::SlideIn(PopUp.Get());
    if (eng::SceneObject* close = CloseBtn.Get()) {
        // A tween left from an earlier opening would go on changing the scale, so it is stopped
        // before the reset.
        eng::Tween::Stop(close);
        close->transform().SetLocalScale({1, 1, 1});
        legacy::PopButton(close, 2.5f);
    }
}

void CoinsAddedPopUp::WatchVideoClick() {
    // The reward may come after the page is gone, so the callback holds a Ref and tests it instead
    // of capturing this.
    eng::Ref<CoinsAddedPopUp> self = this;
    legacy::calls::ShowRewarded([self] {
        if (CoinsAddedPopUp* page = self.Get()) page->CallBackWatch();
    });
}

void CoinsAddedPopUp::CallBackWatch() {
    const int coins = AdManager::RewardToWatchAnotherVideo();
    CallbacksController::AddCoins(coins, RewardDescType::WatchVideo, RewardType::WatchVideoAgain);
    legacy::calls::ToastMessage(std::to_string(coins) + " coins added successfully");
    Close();
}

void CoinsAddedPopUp::Close() {
    sceneObject().SetShown(false);
}
