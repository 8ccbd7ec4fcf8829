// SPDX-License-Identifier: MIT
#pragma once
#include "game/eCurrencyType.h"

// Static helpers over the stored coins and level that other subsystems call.
class GameData {
public:
    // Stored "GAMEKEY4COINS" (0 when absent); the kind is not used.
    static int GetCurrency(eCurrencyType currencyType);
    // Adds `val` to "Coins" through the coin grant; the kind is not used.
    static void SetCurrency(eCurrencyType currencyType, int val);
    // Stored "Level", 1 when absent.
    static int GetLevel();
    static void SetLevel(int vla);
};
