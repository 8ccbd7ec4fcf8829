// SPDX-License-Identifier: MIT
#include "game/GameData.h"

#include "game/CallbacksController.h"
#include "platform/storage/PlayerPrefs.h"

// Each helper goes straight to the stored preferences or the coin grant and keeps no copy here, so
// every read is fresh.
int GameData::GetCurrency(eCurrencyType) { return eng::PlayerPrefs::GetInt("GAMEKEY4COINS", 0); }

void GameData::SetCurrency(eCurrencyType, int val) { CallbacksController::AddCoins(val, 0, 0); }

int GameData::GetLevel() { return eng::PlayerPrefs::GetInt("Level", 1); }

void GameData::SetLevel(int vla) { eng::PlayerPrefs::SetInt("Level", vla); }
