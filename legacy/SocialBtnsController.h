// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The social-buttons strip: it offers one network not yet used at a time, in the order Facebook,
// YouTube, Twitter, Instagram after the one shown last.
class SocialBtnsController : public eng::Component {
    JJ_COMPONENT(SocialBtnsController)
public:
    JJ_INSTANCE(instance);
    // The four buttons may be unset: Show skips a null object. GetBtnDisplay lists them in the
    // order of the used keys, so both must change together.
    JJ_FIELD(eng::Ref<eng::SceneObject>, FacebookBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, YoutubeBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, TwitterBtn);
    JJ_FIELD(eng::Ref<eng::SceneObject>, InstagramBtn);
    // Each label is optional; Open fills those that are set with the matching reward amount.
    JJ_FIELD(eng::Ref<eng::Text>, FBCoinsTxt);
    JJ_FIELD(eng::Ref<eng::Text>, YoutubeCoinsTxt);
    JJ_FIELD(eng::Ref<eng::Text>, TwitterCoinsTxt);
    JJ_FIELD(eng::Ref<eng::Text>, InstagramCoinsTxt);
    JJ_SETTING(int, FBRewardCoins, "FBRewardCoins") = 0;
    JJ_SETTING(int, YoutubeRewardCoins, "YoutubeRewardCoins") = 0;
    JJ_SETTING(int, TwitterRewardCoins, "TwitterRewardCoins") = 0;
    JJ_SETTING(int, InstagramRewardCoins, "InstagramRewardCoins") = 0;
    // Index of the network being tried or shown, 0 to 3 once a button is up. The stored
    // "ScocialBtnType" is what counts: each pass reloads this field from it, and after a button is
    // shown the setting is one ahead.
    JJ_FIELD(int, BtnType) = 0;
    JJ_FIELD(int, currentBtn) = 0;
    // True once GetBtnDisplay has shown a button, false when all four networks are used.
    JJ_FIELD(bool, IsFoundPossibility) = false;

    void OnCreated() override { instance() = this; }
    // Each enabling moves the strip on, even when the button shown before was not clicked.
    void OnEnabled() override { Open(); }
    JJ_METHOD(void, Open)();
    JJ_METHOD(void, Close)();
    JJ_METHOD(void, hideAllBtns)();
    JJ_METHOD(void, GetBtnDisplay)();
    // A click moves on to the next unused network; when only one is left, the same button comes up
    // again.
    JJ_METHOD(void, FacebookBtnClick)() { GetBtnDisplay(); }
    JJ_METHOD(void, YoutubeBtnClick)() { GetBtnDisplay(); }
    JJ_METHOD(void, TwitterBtnClick)() { GetBtnDisplay(); }
    JJ_METHOD(void, InstagramBtnClick)() { GetBtnDisplay(); }
};
