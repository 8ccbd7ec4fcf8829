// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "publisher/InHouseAdsData.h"
#include "publisher/MoreGamesContent.h"

#include <string>

// The few pieces of screen the publisher services draw over the game: a toast that shows a short message for
// two seconds, and the big in-house advert in a portrait and a landscape layout, each with the promoted
// game's picture and a download button that opens its store page. It also puts the banner back after an
// overlay closes, once, when the installation asks for it.
class VexoUI : public eng::Component {
    JJ_COMPONENT(VexoUI)
public:
    JJ_INSTANCE(instance);

    JJ_FIELD(eng::Ref<eng::Text>, textToastMsg);
    JJ_FIELD(eng::Ref<eng::SceneObject>, objToastMsg);
    JJ_SETTING(bool, loadBannerOnClose, "loadBannerOnClose") = false;
    JJ_FIELD(MoreGamesContent, bigAdContentP); // portrait
    JJ_FIELD(MoreGamesContent, bigAdContentL); // landscape

    void OnCreated() override;
    void OnDestroyed() override;

    // Replaces any toast on screen and hides it 2.0 s (game time) after the last message.
    JJ_METHOD(void, ShowToastMsg)(std::string msg);
    JJ_METHOD(void, DisableToastMessage)();
    // Fills both panels from the in-house big adverts, both hidden.
    JJ_METHOD(void, SetMoreGames)();
    void SetLinkAndImage(MoreGamesContent& toContent, const InHouseAdsEntry& data, bool enableRect);
    // Shows the panel of the current orientation, if its picture has arrived.
    JJ_METHOD(void, ShowBigAd)();
    JJ_METHOD(bool, IsBigAdActive)();
    JJ_METHOD(bool, IsPortrait)();
    JJ_METHOD(void, ButtonCloseBigAd)();
    JJ_METHOD(void, ShowExitAd)();
    JJ_METHOD(void, ButtonCloseExitPic)();
    JJ_METHOD(void, ButtonCloseMoreGames)();
    JJ_METHOD(void, ShowBannerIfWasShowing)();
    JJ_METHOD(void, HideBannerForOverlapping)() {}
    JJ_METHOD(void, ShowMoreGames)();
};
