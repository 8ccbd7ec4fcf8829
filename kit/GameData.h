// SPDX-License-Identifier: MIT
#pragma once
#include "kit/eCurrencyType.h"

#include <string_view>

// Static helpers over the stored coins and level that other subsystems call.
class GameData {
public:
    // The stored key of the coin balance: every read and write of the balance names it through this.
    static constexpr std::string_view kCoinsKey = "Coins";

    // Stored "GAMEKEY4COINS" (0 when absent); the kind is not used.
    static int GetCurrency(eCurrencyType currencyType);
    // Adds `val` to "Coins" through the coin grant; the kind is not used.
    static void SetCurrency(eCurrencyType currencyType, int val);
    // Stored "Level", 1 when absent.
    static int GetLevel();
    static void SetLevel(int vla);
};
