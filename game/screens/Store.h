// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The coins panel: shows the stored coin balance over the menu and the game.
class Store : public eng::Component {
    JJ_COMPONENT(Store)
public:
    eng::Ref<eng::Text> cointext;

    void Awake() override { ShowCoins(); }
    void Update() override { ShowCoins(); }
    void StoreActions(std::string name1);
    void StoreClose();
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

private:
    void ShowCoins();
};
