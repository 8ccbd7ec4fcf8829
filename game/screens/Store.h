// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The coins panel: shows the stored coin balance over the menu and the game, with a share and a
// channel subscription that pay coins.
class Store : public eng::Component {
    JJ_COMPONENT(Store)
public:
    JJ_FIELD(eng::Ref<eng::Text>, cointext);
    // Offered until the subscription was paid for; then it stays, greyed, saying so.
    JJ_FIELD(eng::Ref<eng::Button>, subscribeButton);

    void OnCreated() override { ShowCoins(); }
    void OnFrame() override { ShowCoins(); }
    JJ_METHOD(void, StoreActions)(std::string name1);
    JJ_METHOD(void, StoreClose)();

private:
    void ShowCoins();
};
