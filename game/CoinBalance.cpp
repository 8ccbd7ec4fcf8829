// SPDX-License-Identifier: MIT
#include "game/CoinBalance.h"

#include "kit/GameData.h"
#include "platform/storage/StoredSettings.h"

// Rewrites the label only when the balance changes; without a label, the change stays pending
// until one exists.
void CoinBalance::OnFrame() {
    const int coins = eng::StoredSettings::GetInt(GameData::kCoinsKey, 0);
    if (!text || coins == shown_) return;
    shown_ = coins;
    text->text = prefix + std::to_string(coins);
}
