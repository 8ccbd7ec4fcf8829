// SPDX-License-Identifier: MIT
#include "kit/GameData.h"

#include "kit/CallbacksController.h"
#include "platform/storage/StoredSettings.h"

// Reads and writes stored progress. SetCurrency hands its value to the coin grant as an amount to
// add, so two calls with 50 add 100.
int GameData::GetCurrency(eCurrencyType) {
    return eng::StoredSettings::GetInt("GAMEKEY4COINS", 0);
}

void GameData::SetCurrency(eCurrencyType, int val) {
    CallbacksController::AddCoins(val, RewardDescType::WelcomeGift, RewardType::WelcomeGift);
}

int GameData::GetLevel() {
    return eng::StoredSettings::GetInt("Level", 1);
}

void GameData::SetLevel(int vla) {
    eng::StoredSettings::SetInt("Level", vla);
}
