// SPDX-License-Identifier: MIT
#include "publisher/PromotionUi.h"

#include "kit/ScreenKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"
#include "publisher/VexoMoreGames.h"
#include "publisher/VexoUI.h"

#include <string>

using eng::Color;
using eng::SceneObject;
using eng::Vector2;
using eng::World;

namespace publisher {
namespace {
// Over every scene's UI and the ads' loading screen; under the system share sheet.
constexpr int kBigAdOrder = 960;
constexpr int kToastOrder = 970;

// Where the parts of a big-advert card sit, in the card's own units (its centre at 0, 0).
struct CardLayout {
    Vector2 card;
    Vector2 picture, picturePos;
    Vector2 download, downloadPos;
    float header; // the row of the badge and the close button, from the card's centre
    bool caption; // a line under the picture saying where the game comes from
};

// One big-advert panel: a dim backdrop over the screen, a card with the advert badge and the close button
// in its top row, the picture (a button too), and the download button.
MoreGamesContent BuildBigAd(World& w, VexoUI& ui, const char* variant, const CardLayout& at) {
    const std::string name = std::string("BigAd") + variant;
    SceneObject* root = eng::CreateUIObject(w, name, nullptr, {0, 0}, {2400, 2400});
    root->FindComponent<eng::UiRect>()->sortingOrder = kBigAdOrder;
    root->AddComponent<eng::Panel>(Color{0, 0, 0, 0.72f}); // catches presses meant for the game below
    // The card keeps clear of the banner at the bottom of the screen (adverts draw over everything).
    SceneObject* safe = eng::CreateUIObject(w, name + "Safe", root, {0, 0}, {540, 960});
    safe->AddComponent<eng::SafeArea>();
    SceneObject* cardObj = eng::CreateUIObject(w, name + "Card", safe, {0, 30}, at.card);
    cardObj->AddComponent<eng::Panel>(Color{0.97f, 0.97f, 0.98f, 1})->cornerRadius = 28;
    const float left = -at.card.x / 2, right = at.card.x / 2;
    SceneObject* badge = eng::CreateUIObject(w, "adBadge", cardObj, {left + 52, at.header}, {52, 30});
    auto* badgePlate = badge->AddComponent<eng::Panel>(kit::kGold);
    badgePlate->raycastTarget = false;
    badgePlate->cornerRadius = 8;
    kit::InertLabel(w, "adBadgeText", badge, {0, 0}, {52, 30}, "Ad", 20, kit::kInk);
    kit::InertLabel(w, "adSponsored", cardObj, {left + 150, at.header}, {130, 30}, "Sponsored", 20,
                    kit::kGrey);

    SceneObject* pic = eng::CreateUIObject(w, name + "Picture", cardObj, at.picturePos, at.picture);
    auto* img = pic->AddComponent<eng::Image>();
    img->preserveAspect = true;
    pic->AddComponent<eng::Button>();
    if (at.caption)
        kit::InertLabel(w, "adCaption", cardObj, {0, at.downloadPos.y + at.download.y / 2 + 28},
                        {at.card.x - 60, 30}, "Free on Google Play", 22, kit::kGrey);

    eng::Button* download =
        kit::NamedButton(w, std::string("btnDownload") + variant, cardObj, at.downloadPos, at.download,
                         "DOWNLOAD", kit::kBrightGreen, eng::Anchor::Centre, 34);
    eng::Button* close =
        kit::NamedButton(w, std::string("btnCloseBigAd") + variant, cardObj, {right - 48, at.header},
                         {56, 56}, "X", {0.3f, 0.31f, 0.36f, 1}, eng::Anchor::Centre, 28);
    eng::Ref<VexoUI> self(&ui);
    close->onClick.AddListener([self] {
        if (self) self->ButtonCloseBigAd();
    });
    root->SetShown(false);
    w.KeepAcrossScenes(root);
    MoreGamesContent content;
    content.rect = root;
    content.img = img;
    content.btnDownload = download;
    return content;
}

SceneObject* StripIcon(World& w) {
    SceneObject* icon = eng::CreateUIObject(w, "MoreGamesIcon", nullptr, {0, 0}, {72, 72});
    auto* frame = icon->AddComponent<eng::Panel>(Color{1, 1, 1, 0.95f});
    frame->raycastTarget = false;
    frame->cornerRadius = 14;
    SceneObject* pic = eng::CreateUIObject(w, "MoreGamesIconPicture", icon, {0, 0}, {64, 64});
    pic->AddComponent<eng::Image>()->preserveAspect = true;
    pic->AddComponent<eng::Button>();
    return icon;
}
} // namespace

void BuildPromotionUi(World& w, VexoUI& ui) {
    w.BeginBuild();
    // Low on the screen: clear of the coins panel's CLOSE, which the share reward's toast used to cover.
    SceneObject* toast = eng::CreateUIObject(w, "ToastMsg", nullptr, {0, -360}, {460, 72});
    toast->FindComponent<eng::UiRect>()->sortingOrder = kToastOrder;
    auto* pill = toast->AddComponent<eng::Panel>(Color{0.08f, 0.08f, 0.1f, 0.88f});
    pill->raycastTarget = false;
    pill->cornerRadius = 36;
    ui.textToastMsg = kit::InertLabel(w, "textToastMsg", toast, {0, 0}, {440, 64}, "", 22);
    ui.objToastMsg = toast;
    toast->SetShown(false);
    w.KeepAcrossScenes(toast);

    // Portrait: a tall card on the phone's canvas; landscape: a wide one, as the canvas is wide then.
    ui.bigAdContentP = BuildBigAd(w, ui, "Portrait",
                                  {.card = {480, 840},
                                   .picture = {440, 600},
                                   .picturePos = {0, 44},
                                   .download = {360, 84},
                                   .downloadPos = {0, -352},
                                   .header = 380,
                                   .caption = true});
    ui.bigAdContentL = BuildBigAd(w, ui, "Landscape",
                                  {.card = {1040, 600},
                                   .picture = {800, 450},
                                   .picturePos = {0, 20},
                                   .download = {320, 72},
                                   .downloadPos = {0, -250},
                                   .header = 256,
                                   .caption = false});
    w.EndBuild();
}

SceneObject* BuildMoreGamesStrip(World& w, SceneObject* parent, Vector2 position) {
    SceneObject* strip = eng::CreateUIObject(w, "MoreGamesStrip", parent, position, {460, 102});
    auto* plate = strip->AddComponent<eng::Panel>(Color{0, 0, 0, 0.3f});
    plate->raycastTarget = false;
    plate->cornerRadius = 18;
    kit::InertLabel(w, "MoreGamesStripTitle", strip, {0, 38}, {400, 20}, "MORE GAMES", 15, kit::kGold);
    SceneObject* row = eng::CreateUIObject(w, "MoreGamesStripIcons", strip, {0, -9}, {440, 76});
    auto* moreGames = strip->AddComponent<VexoMoreGames>();
    moreGames->iconTemplate = eng::Template{"MoreGamesIcon", StripIcon};
    moreGames->scrollPanelParent = row;
    moreGames->spacing = 86;
    moreGames->hideWhenEmpty = strip;
    return strip;
}

} // namespace publisher
