// SPDX-License-Identifier: MIT
#include "publisher/PromotionUi.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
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

const Color kInk{0.1f, 0.11f, 0.14f, 1};
const Color kGreen{0.18f, 0.72f, 0.36f, 1};
const Color kGold{1, 0.8f, 0.2f, 1};

eng::Text* Label(World& w, const char* name, SceneObject* parent, Vector2 pos, Vector2 size, const char* text,
                 int fontSize, Color color) {
    SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size);
    auto* t = o->AddComponent<eng::Text>(text, fontSize);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

eng::Button* PlateButton(World& w, const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size,
                         const char* text, Color color, int fontSize) {
    SceneObject* o = eng::CreateUIObject(w, name, parent, pos, size);
    o->AddComponent<eng::Image>(eng::Sprite("button"))->color = color;
    auto* b = o->AddComponent<eng::Button>();
    Label(w, "label", o, {0, 0}, size, text, fontSize, {1, 1, 1, 1});
    return b;
}

// One big-advert panel: a dim backdrop over the screen, a card with the advert badge, the picture (a button
// too), the download button and a close button.
MoreGamesContent BuildBigAd(World& w, VexoUI& ui, const char* variant, Vector2 card, Vector2 picture,
                            Vector2 picturePos, Vector2 downloadPos, Vector2 closePos) {
    const std::string name = std::string("BigAd") + variant;
    SceneObject* root = eng::CreateUIObject(w, name, nullptr, {0, 0}, {2000, 2000});
    root->GetComponent<eng::UiRect>()->sortingOrder = kBigAdOrder;
    root->AddComponent<eng::Panel>(Color{0, 0, 0, 0.72f}); // catches presses meant for the game below
    SceneObject* cardObj = eng::CreateUIObject(w, name + "Card", root, {0, 0}, card);
    cardObj->AddComponent<eng::Panel>(Color{0.97f, 0.97f, 0.98f, 1})->cornerRadius = 28;
    SceneObject* badge =
        eng::CreateUIObject(w, "adBadge", cardObj, {-card.x / 2 + 34, card.y / 2 - 22}, {52, 28});
    badge->AddComponent<eng::Panel>(kGold)->raycastTarget = false;
    Label(w, "adBadgeText", badge, {0, 0}, {52, 28}, "Ad", 20, kInk);

    SceneObject* pic = eng::CreateUIObject(w, name + "Picture", cardObj, picturePos, picture);
    auto* img = pic->AddComponent<eng::Image>();
    img->preserveAspect = true;
    pic->AddComponent<eng::Button>();

    eng::Button* download = PlateButton(w, std::string("btnDownload") + variant, cardObj, downloadPos,
                                        {300, 84}, "DOWNLOAD", kGreen, 36);
    eng::Button* close = PlateButton(w, std::string("btnCloseBigAd") + variant, cardObj, closePos, {64, 64},
                                     "X", {0.3f, 0.31f, 0.36f, 1}, 32);
    eng::Ref<VexoUI> self(&ui);
    close->onClick.AddListener([self] {
        if (self) self->ButtonCloseBigAd();
    });
    root->SetActive(false);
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
    SceneObject* toast = eng::CreateUIObject(w, "ToastMsg", nullptr, {0, -300}, {460, 72});
    toast->GetComponent<eng::UiRect>()->sortingOrder = kToastOrder;
    auto* pill = toast->AddComponent<eng::Panel>(Color{0.08f, 0.08f, 0.1f, 0.88f});
    pill->raycastTarget = false;
    pill->cornerRadius = 36;
    ui.textToastMsg = Label(w, "textToastMsg", toast, {0, 0}, {440, 64}, "", 22, {1, 1, 1, 1});
    ui.objToastMsg = toast;
    toast->SetActive(false);
    w.KeepAcrossScenes(toast);

    // Portrait: a tall card on the phone's canvas; landscape: a wide one, as the canvas is wide then.
    ui.bigAdContentP = BuildBigAd(w, ui, "Portrait", {480, 860}, {440, 660}, {0, 60}, {0, -350}, {200, 390});
    ui.bigAdContentL =
        BuildBigAd(w, ui, "Landscape", {1040, 600}, {800, 450}, {0, 40}, {0, -240}, {480, 260});
    w.EndBuild();
}

SceneObject* BuildMoreGamesStrip(World& w, SceneObject* parent, Vector2 position) {
    SceneObject* strip = eng::CreateUIObject(w, "MoreGamesStrip", parent, position, {460, 102});
    auto* plate = strip->AddComponent<eng::Panel>(Color{0, 0, 0, 0.3f});
    plate->raycastTarget = false;
    plate->cornerRadius = 18;
    Label(w, "MoreGamesStripTitle", strip, {0, 38}, {400, 20}, "MORE GAMES", 15, {1, 0.85f, 0.3f, 1});
    SceneObject* row = eng::CreateUIObject(w, "MoreGamesStripIcons", strip, {0, -9}, {440, 76});
    auto* moreGames = strip->AddComponent<VexoMoreGames>();
    moreGames->iconTemplate = eng::Template{"MoreGamesIcon", StripIcon};
    moreGames->scrollPanelParent = row;
    moreGames->spacing = 86;
    return strip;
}

} // namespace publisher
