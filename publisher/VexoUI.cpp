// SPDX-License-Identifier: MIT
#include "publisher/VexoUI.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "publisher/EditorLog.h"
#include "publisher/PublisherCalls.h"
#include "publisher/StoreLinks.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoGames.h"
#include "publisher/VexoInHouseAds.h"

namespace {

// A missing object counts as hidden.
bool Shown(const eng::Ref<eng::SceneObject>& o) {
    return o && o->shownFlag();
}

// Lets a screen leave out panels, since a missing object is skipped.
void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->SetShown(on);
}
} // namespace

void VexoUI::OnCreated() {
    instance() = this;
}

void VexoUI::OnDestroyed() {
    // A newer screen that has already registered itself is left in place.
    if (instance().Get() == this) instance() = nullptr;
}

void VexoUI::ShowToastMsg(std::string msg) {
    if (textToastMsg) textToastMsg->text = std::move(msg);
    Show(objToastMsg, true);
    // Drops the hide still waiting from an earlier message. Without this, a toast at 0 s followed
    // by one at 1.5 s would vanish at 2 s, after only half a second.
    CancelCalls("DisableToastMessage");
    CallLater("DisableToastMessage", 2.0f);
}

void VexoUI::DisableToastMessage() {
    Show(objToastMsg, false);
}

// Refills both big advert panels and hides them, so a caller that wants one visible must show it
// afterwards. Without an in-house adverts component both are emptied.
void VexoUI::SetMoreGames() {
    VexoInHouseAds* ads = VexoInHouseAds::instance().Get();
    SetLinkAndImage(bigAdContentL, ads ? ads->bigAdData : nullptr, false);
    SetLinkAndImage(bigAdContentP, ads ? ads->bigAdDataPortrait : nullptr, false);
}

// Fills one panel from an entry, where null clears its picture and package id. The panel is
// recognised by its address: bigAdContentP is portrait, and anything else is treated as the
// landscape one.
void VexoUI::SetLinkAndImage(MoreGamesContent& toContent, const InHouseAdsEntry& data, bool enableRect) {
    Show(toContent.rect, enableRect);
    if (toContent.img) toContent.img->sprite = data && data->sprite ? *data->sprite : eng::Sprite();
    toContent.appid = data ? data->appId : std::string();
    // The click reads the panel's package id when it happens, so a panel filled again opens the new game.
    const bool portrait = &toContent == &bigAdContentP;
    eng::Ref<VexoUI> self(this);
    auto open = [self, portrait] {
        if (VexoUI* ui = self.Get())
            publisher::OpenStorePage(VexoBridge::urlPlayStore(),
                                     portrait ? ui->bigAdContentP.appid : ui->bigAdContentL.appid);
    };
    // The picture may carry a button of its own, which then opens the same page as the download
    // button.
    eng::Button* onImage =
        toContent.img ? toContent.img->sceneObject().FindComponent<eng::Button>() : nullptr;
    for (eng::Button* b : {onImage, toContent.btnDownload.Get()}) {
        if (!b) continue;
        // The panels are filled again at each showing, so without this one click would open the
        // store page several times. It also removes listeners added to these buttons elsewhere.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(open);
    }
}

// Only the picture for the current orientation has to be loaded. When it is missing, the early
// return leaves both panels hidden, as SetMoreGames has just left them; otherwise one is shown and
// the other stays hidden.
void VexoUI::ShowBigAd() {
    SetMoreGames();
    const bool portrait = IsPortrait();
    const bool hasLandscape = bigAdContentL.img && bigAdContentL.img->sprite;
    const bool hasPortrait = bigAdContentP.img && bigAdContentP.img->sprite;
    if (!hasLandscape && !portrait) {
        EditorLog("Big Add Not loaded at Landscape");
        return;
    }
    if (!hasPortrait && portrait) {
        EditorLog("Big Add Not loaded at Portrait");
        return;
    }
    Show(bigAdContentP.rect, portrait);
    Show(bigAdContentL.rect, !portrait);
}

bool VexoUI::IsBigAdActive() {
    return Shown(bigAdContentP.rect) || Shown(bigAdContentL.rect);
}

// Every orientation value other than Portrait is handled as landscape.
bool VexoUI::IsPortrait() {
    return eng::Screen::orientation() == eng::ScreenOrientation::Portrait;
}

void VexoUI::ButtonCloseBigAd() {
    ShowBannerIfWasShowing();
    Show(bigAdContentP.rect, false);
    Show(bigAdContentL.rect, false);
}

void VexoUI::ShowExitAd() {
    SetMoreGames();
}

void VexoUI::ButtonCloseExitPic() {
    ShowBannerIfWasShowing();
}

void VexoUI::ButtonCloseMoreGames() {
    ShowBannerIfWasShowing();
}

// The flag works once: it is cleared before the banner call, so closing a second panel does not
// ask for the banner again.
void VexoUI::ShowBannerIfWasShowing() {
    if (!loadBannerOnClose) return;
    loadBannerOnClose = false;
    publisher::calls::ShowBottomBanner();
}

void VexoUI::ShowMoreGames() {
    eng::Log::Info(std::string("Screen Orientation ") + (IsPortrait() ? "Portrait" : "LandscapeLeft"));
    // Besides refreshing the adverts, this hides a big advert that is still open before the store
    // account page is opened.
    SetMoreGames();
    publisher::OpenPage(VexoGames::urlPlayStoreAccount());
}
