// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

#include <string>

// The coins the player can spend (GameData::kCoinsKey), written into `text` whenever they change, where
// coins are spent: beside the second chance's price, on the coins panel and in the game's HUD. The
// menu's TOTAL is the tally of every coin ever earned, which spending never lowers, so it cannot say
// what a revival leaves.
class CoinBalance : public eng::Component {
    JJ_COMPONENT(CoinBalance)
public:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;

    JJ_FIELD(eng::Ref<eng::Text>, text);
    JJ_FIELD(std::string, prefix); // written before the number ("YOU HAVE ")

private:
    int shown_ = -1;
};
