// SPDX-License-Identifier: MIT
#include "kit/CallbacksController.h"

#include "kit/GameData.h"
#include "platform/storage/StoredSettings.h"

#include <nlohmann/json.hpp>

// Pays coins straight into the stored balance. AddCoins is static and needs no instance; the
// object created last becomes the instance.
void CallbacksController::AddCoins(int coins, RewardDescType, RewardType) {
    eng::StoredSettings::AddInt(GameData::kCoinsKey, coins);
}

void CallbacksController::VideoRewardCallback(bool) {}

void CallbacksController::OnCreated() {
    instance() = this;
}
