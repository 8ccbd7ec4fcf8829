// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

// The results screen: banner, level count, the coin tally, score and best score, the interstitial
// 0.15 s in, and the retry / home / rate / share / more-games / video buttons.
class LevelComplete : public eng::Component {
    JJ_COMPONENT(LevelComplete)
public:
    JJ_FIELD(eng::Ref<eng::SceneObject>, videoobj);
    JJ_FIELD(eng::Ref<eng::SceneObject>, home);
    JJ_FIELD(eng::Ref<eng::SceneObject>, retry);
    JJ_FIELD(eng::Ref<eng::SceneObject>, share);
    JJ_FIELD(eng::Ref<eng::SceneObject>, rate);
    JJ_FIELD(eng::Ref<eng::Text>, score);
    JJ_FIELD(eng::Ref<eng::Text>, bestscore);
    JJ_FIELD(eng::Ref<eng::Text>, CoinsTxt);
    JJ_FIELD(eng::Ref<eng::Image>, panel);
    JJ_FIELD(std::vector<eng::Sprite>, panelimages);

    void OnStarted() override;
    void OnFrame() override;
    JJ_METHOD(void, ShowAd)();
    JJ_METHOD(void, MenuPage)();
    JJ_METHOD(void, Retry)();
    JJ_METHOD(void, Rate)();
    JJ_METHOD(void, CompleteActions)(std::string name1);
    JJ_METHOD(void, CallBackRewardedV)();

private:
    void Punch(const eng::Ref<eng::SceneObject>& button);
};
