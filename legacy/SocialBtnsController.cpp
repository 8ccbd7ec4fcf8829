// SPDX-License-Identifier: MIT
#include "legacy/SocialBtnsController.h"

#include "legacy/PageAnims.h"
#include "platform/core/Math.h"
#include "platform/storage/StoredSettings.h"

#include <array>

using eng::StoredSettings;
using legacy::Show;

namespace {
// In the strip's order: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram.
constexpr std::array<const char*, 4> kUsedKeys = {"FacebookUsed", "YoutubeUsed", "TwitterUsed",
                                                  "InstagramUsed"};

// A missing key reads as "false", so a button counts as unused until some other text is stored.
bool Used(const char* key) {
    return StoredSettings::GetString(key, "false") != "false";
}
} // namespace

void SocialBtnsController::Open() {
    sceneObject().SetShown(true);
    if (FBCoinsTxt) FBCoinsTxt->text = std::to_string(FBRewardCoins);
    if (YoutubeCoinsTxt) YoutubeCoinsTxt->text = std::to_string(YoutubeRewardCoins);
    if (TwitterCoinsTxt) TwitterCoinsTxt->text = std::to_string(TwitterRewardCoins);
    if (InstagramCoinsTxt) InstagramCoinsTxt->text = std::to_string(InstagramRewardCoins);
    BtnType = StoredSettings::GetInt("ScocialBtnType", 0);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::Close() {
    sceneObject().SetShown(false);
}

void SocialBtnsController::hideAllBtns() {
    for (eng::SceneObject* b : {FacebookBtn.Get(), YoutubeBtn.Get(), TwitterBtn.Get(), InstagramBtn.Get()})
        Show(b, false);
}

// Shows at most one button, the next unused one in strip order, and stores the index after it so
// the next opening moves on. With 1 stored and YouTube used, the first pass stores 2 and the
// second shows Twitter and stores 3.
void SocialBtnsController::GetBtnDisplay() {
    const std::array<eng::SceneObject*, 4> buttons = {FacebookBtn.Get(), YoutubeBtn.Get(), TwitterBtn.Get(),
                                                      InstagramBtn.Get()};
    for (;;) {
        hideAllBtns();
        IsFoundPossibility = false;
        bool anyLeft = false;
        for (const char* key : kUsedKeys)
            anyLeft = anyLeft || !Used(key);
        // With all four used no index can match, so the loop would never end without this return;
        // the strip stays empty.
        if (!anyLeft) return;
        BtnType = StoredSettings::GetInt("ScocialBtnType", 0);
        if (BtnType >= 0 && BtnType <= 3 && !Used(kUsedKeys[static_cast<size_t>(BtnType)])) {
            Show(buttons[static_cast<size_t>(BtnType)], true);
            IsFoundPossibility = true;
            // Instagram at 3 stores 4, which is out of range; the next call wraps it to 0 below.
            StoredSettings::SetInt("ScocialBtnType", BtnType + 1);
            return;
        }
        BtnType = eng::SaturatingAdd(BtnType, 1); // a stored index may be anything
        // Brings any stored number back into range: 3 becomes 4 and then 0, -5 becomes -4 and then
        // 0.
        if (BtnType > 3 || BtnType < 0) BtnType = 0;
        StoredSettings::SetInt("ScocialBtnType", BtnType);
    }
}
