// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

// The menu screen: first-run setup, the sound switch, the coin tally and the menu buttons.
class Menu : public eng::Component {
    JJ_COMPONENT(Menu)
public:
    Menu();
    JJ_FIELD(eng::Ref<eng::SceneObject>, title);
    JJ_FIELD(eng::Ref<eng::SceneObject>, exitobj);
    JJ_FIELD(eng::Sprite, son);
    JJ_FIELD(eng::Sprite, soff);                 // the two pictures of the sound button
    JJ_FIELD(eng::Ref<eng::Image>, soundobj);    // the sound button's image
    JJ_FIELD(eng::Ref<eng::SceneObject>, store); // the coins panel
    JJ_FIELD(eng::Ref<eng::Text>, TotalCoinsTxt);
    JJ_FIELD(std::string, subject);
    JJ_FIELD(std::string, body);
    JJ_CLASS_FIELD(bool, sound, true);

    void OnStarted() override;
    void OnFrame() override;
    JJ_METHOD(void, CheckSound)();
    JJ_METHOD(void, MenuActions)(std::string name1);
    JJ_METHOD(void, NextLevel)();
    JJ_METHOD(void, ShowExitPage)();
    JJ_METHOD(void, shareText)();
};
