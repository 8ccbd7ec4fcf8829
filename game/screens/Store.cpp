// SPDX-License-Identifier: MIT
#include "game/screens/Store.h"

#include "game/AdsCalls.h"
#include "kit/GameData.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

// Shows the stored coin balance and handles the panel's buttons. ShowCoins runs on creation and
// again each frame, so a grant made elsewhere appears without any notice to this panel.
// StoreActions tells the buttons apart by object name.
void Store::ShowCoins() {
    if (cointext) cointext->text = std::to_string(eng::StoredSettings::GetInt(GameData::kCoinsKey));
    // Testing interactable first means Subscribed is no longer asked once the button is greyed.
    if (subscribeButton && subscribeButton->interactable && game::calls::Subscribed()) {
        subscribeButton->interactable = false;
        if (auto* plate = subscribeButton->sceneObject().FindComponent<eng::Image>())
            plate->color = {0.45f, 0.47f, 0.52f, 1};
        if (auto* label = subscribeButton->sceneObject().FindComponentInChildren<eng::Text>(true))
            label->text = "SUBSCRIBED";
    }
}

void Store::StoreActions(std::string name1) {
    // The reward rows: the coins come when the player is back from the other app; the balance then
    // shows them with a punch.
    eng::Ref<Store> self(this);
    // Holds a checked reference, since the reward can arrive after the panel has gone.
    auto punch = [self] {
        if (self && self->cointext)
            eng::Tween::PunchScale(&self->cointext->sceneObject(), {.x = 0.3f, .y = 0.3f, .time = 0.5f});
    };
    if (name1 == "storeshare") game::calls::ShareToGroupForCoins(punch);
    if (name1 == "storesubscribe") game::calls::SubscribeForCoins(punch);
    if (name1 != "storeclose") return;
    eng::Tween::ScaleTo(&sceneObject(), {.x = 0, .y = 0, .time = 0.4f, .easetype = eng::EaseType::Spring});
    // The 0.5 s delay outlasts the 0.4 s shrink, so the panel is hidden after the tween ends.
    CallLater("StoreClose", 0.5f);
}

void Store::StoreClose() {
    sceneObject().SetShown(false);
}
