// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

// The results screen: banner, level count, the coin tally, score and best score, the interstitial
// 0.15 s in, and the retry / home / rate / share / more-games / video buttons.
class LevelComplete : public eng::Component {
    JJ_COMPONENT(LevelComplete)
public:
    eng::Ref<eng::GameObject> videoobj, home, retry, share, rate;
    eng::Ref<eng::Text> score, bestscore, CoinsTxt;
    eng::Ref<eng::Image> panel;
    std::vector<eng::Sprite> panelimages;

    void Start() override;
    void Update() override;
    void ShowAd();
    void MenuPage();
    void Retry();
    void Rate();
    void CompleteActions(std::string name1);
    void CallBackRewardedV();
    const eng::MethodTable* Methods() const override;
    void Inspect(nlohmann::json& fields) const override;

private:
    void Punch(const eng::Ref<eng::GameObject>& button);
};
