// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

// The menu screen: first-run setup, the sound switch, the coin tally and the menu buttons.
class Menu : public eng::Component {
    JJ_COMPONENT(Menu)
public:
    Menu();
    eng::Ref<eng::GameObject> title;
    eng::Ref<eng::GameObject> exitobj;
    eng::Sprite son, soff;          // the two pictures of the sound button
    eng::Ref<eng::Image> soundobj;  // the sound button's image
    eng::Ref<eng::GameObject> store; // the coins panel
    eng::Ref<eng::Text> TotalCoinsTxt;
    std::string subject;
    std::string body;
    static bool sound;

    void Start() override;
    void Update() override;
    void CheckSound();
    void MenuActions(std::string name1);
    void NextLevel();
    void ShowExitPage();
    void shareText();
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;
};
