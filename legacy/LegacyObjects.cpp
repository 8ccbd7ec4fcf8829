// SPDX-License-Identifier: MIT
// The legacy manager's process-wide objects: the manager with its reader, loader and controllers, the
// web-view bridge object, the loading overlay and the pop-up pages.
#include "game/screens/Widgets.h"
#include "legacy/AdController.h"
#include "legacy/AdManager.h"
#include "legacy/CoinsAddedPopUp.h"
#include "legacy/ExitPopUp.h"
#include "legacy/FacebookController.h"
#include "legacy/FullScreenController.h"
#include "legacy/ImageLoader.h"
#include "legacy/LCMoreGames.h"
#include "legacy/LegacySetup.h"
#include "legacy/MenuAdPage.h"
#include "legacy/PlayServicesController.h"
#include "legacy/PreLFPage.h"
#include "legacy/RatePage.h"
#include "legacy/SharePage.h"
#include "legacy/WebViewController.h"
#include "legacy/WelcomeGiftPage.h"
#include "legacy/XMLReader.h"
#include "platform/app/Application.h"
#include "platform/app/Config.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace legacy {
namespace {
// The menu advert lies under the other pages, so a first run's welcome gift stays on top of it.
constexpr int kMenuAdOrder = 800;
constexpr int kPagesOrder = 810;
constexpr int kLoadingOrder = 850;
const Color kDim{0, 0, 0, 0.6f};
const Color kCard{0.18f, 0.21f, 0.34f, 0.97f};
const Color kGold{1, 0.85f, 0.3f, 1};
const Color kGo{0.3f, 0.7f, 0.4f, 1};
const Color kBlue{0.27f, 0.55f, 0.85f, 1};
const Color kRed{0.85f, 0.3f, 0.3f, 1};

// A page: a dim backdrop over the whole screen (nothing behind takes a press) and its card, the PopUp.
SceneObject* Page(World& w, const std::string& name, eng::Vector2 cardSize, SceneObject*& card,
                  int order = kPagesOrder) {
    SceneObject* page = widgets::PanelObject(w, name, nullptr, {0, 0}, {540, 960}, kDim);
    page->FindComponent<eng::UiRect>()->sortingOrder = order;
    card = widgets::PanelObject(w, name + "PopUp", page, {0, 0}, cardSize, kCard);
    w.KeepAcrossScenes(page);
    return page;
}

SceneObject* Bind(eng::Button* b, eng::Component& target, const char* method, eng::Arg arg = {}) {
    b->onClick.AddListener(target, method, std::move(arg));
    return &b->sceneObject();
}

void BuildWelcomeGift(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "WelcomeGiftPage", {460, 420}, card);
    auto* gift = page->AddComponent<WelcomeGiftPage>();
    gift->PopUp = card;
    widgets::Label(w, "WelcomeTitle", card, {0, 140}, {440, 70}, "Welcome Gift!", 48, kGold);
    gift->Desc = widgets::Label(
        w, "WelcomeDesc", card, {0, 30}, {440, 100},
        "Here are " + std::to_string(AdManager::WelcomeGiftReward()) + " coins\nto start with", 30);
    gift->ClaimBtn = Bind(widgets::NamedButton(w, "ClaimBtn", card, {0, -120}, {240, 90}, "CLAIM", kGo),
                          *gift, "claimBtnClick");
}

void BuildRate(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "RatePage", {480, 460}, card);
    auto* rate = page->AddComponent<RatePage>();
    rate->PopUp = card;
    widgets::Label(w, "RateTitle", card, {0, 170}, {440, 60}, "Rate us", 46, kGold);
    rate->Desc = widgets::Label(w, "RateDesc", card, {0, 100}, {440, 50}, "Do you enjoy Jolt Jar Dare?", 28);
    for (int i = 0; i < 5; ++i) {
        const eng::Vector2 at{-160.0f + 80.0f * static_cast<float>(i), 10};
        eng::Button* star = widgets::NamedButton(w, "Star" + std::to_string(i + 1), card, at, {70, 70}, "",
                                                 {0.35f, 0.38f, 0.5f, 1});
        star->sceneObject().FindComponent<eng::Image>()->sprite = eng::Sprite("star_empty");
        Bind(star, *rate, "StarClick", eng::Arg{static_cast<double>(i + 1)});
        SceneObject* fill = widgets::PanelObject(w, "FillStar" + std::to_string(i + 1), &star->sceneObject(),
                                                 {0, 0}, {70, 70}, kGold);
        auto* fillImage = fill->AddComponent<eng::Image>(eng::Sprite("star"));
        fillImage->color = kGold;
        fillImage->raycastTarget = false;
        fill->FindComponent<eng::Panel>()->raycastTarget = false;
        rate->FillStars.emplace_back(fill);
    }
    rate->RateBtn =
        Bind(widgets::NamedButton(w, "RateBtn", card, {0, -110}, {240, 80}, "RATE", kGo), *rate, "RateClick");
    rate->ThankYouBtn =
        Bind(widgets::NamedButton(w, "ThankYouBtn", card, {0, -110}, {240, 80}, "THANK YOU", kBlue), *rate,
             "ThankYouClick");
    Bind(widgets::NamedButton(w, "RateCloseBtn", card, {200, 190}, {60, 60}, "X", kRed), *rate, "Close");
}

void BuildShare(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "SharePage", {460, 400}, card);
    auto* share = page->AddComponent<SharePage>();
    share->PopUp = card;
    widgets::Label(w, "ShareTitle", card, {0, 130}, {440, 60}, "Share", 46, kGold);
    share->Desc =
        widgets::Label(w, "ShareDesc", card, {0, 50}, {440, 80}, "Tell your friends\nabout the game", 28);
    Bind(widgets::NamedButton(w, "ShareBtn", card, {0, -80}, {240, 90}, "SHARE", kGo), *share, "ShareClick");
    share->CloseBtn = Bind(widgets::NamedButton(w, "ShareCloseBtn", card, {190, 170}, {60, 60}, "X", kRed),
                           *share, "Close");
}

void BuildCoinsAdded(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "CoinsAddedPopUp", {460, 420}, card);
    auto* coins = page->AddComponent<CoinsAddedPopUp>();
    coins->PopUp = card;
    coins->Desc = widgets::Label(w, "CoinsAddedDesc", card, {0, 130}, {440, 60}, "", 34, kGold);
    coins->RewardDesc = widgets::Label(w, "CoinsAddedReward", card, {0, 50}, {440, 60}, "", 32);
    Bind(widgets::NamedButton(w, "WatchAgainBtn", card, {0, -80}, {300, 90}, "WATCH AGAIN", kGo), *coins,
         "WatchVideoClick");
    coins->CloseBtn =
        Bind(widgets::NamedButton(w, "CoinsAddedCloseBtn", card, {190, 180}, {60, 60}, "X", kRed), *coins,
             "Close");
}

void BuildMenuAd(World& w, const eng::Sprite& picture) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "MenuAdPage", {480, 700}, card, kMenuAdOrder);
    auto* ad = page->AddComponent<MenuAdPage>();
    eng::Button* imageButton =
        widgets::NamedButton(w, "MenuAdImg", card, {0, 0}, {440, 640}, "", {1, 1, 1, 1});
    auto* image = imageButton->sceneObject().FindComponent<eng::Image>();
    image->sprite = picture;
    image->color = Color{1, 1, 1, 0}; // faded in when shown
    ad->MenuAdImg = image;
    Bind(imageButton, *ad, "MenuAdClick");
    ad->CloseBtn =
        Bind(widgets::NamedButton(w, "MenuAdCloseBtn", card, {210, 320}, {64, 64}, "X", kRed), *ad, "Close");
}

void BuildExit(World& w) {
    SceneObject* panel = widgets::PanelObject(w, "ExitInNoNet", nullptr, {0, 0}, {540, 960}, kDim);
    panel->FindComponent<eng::UiRect>()->sortingOrder = kPagesOrder + 1;
    SceneObject* card = widgets::PanelObject(w, "ExitPopUpCard", panel, {0, 0}, {440, 320}, kCard);
    widgets::Label(w, "ExitText", card, {0, 80}, {420, 60}, "Exit the game?", 40);
    SceneObject* holder = w.CreateObject("ExitPopUp");
    auto* exit = holder->AddComponent<ExitPopUp>();
    exit->ExitInNoNet = panel;
    exit->PopUp = card;
    exit->YesBtn = Bind(widgets::NamedButton(w, "ExitYesBtn", card, {-100, -60}, {160, 80}, "YES", kRed),
                        *exit, "YesClick");
    exit->NoBtn =
        Bind(widgets::NamedButton(w, "ExitNoBtn", card, {100, -60}, {160, 80}, "NO", kGo), *exit, "NoClick");
    w.KeepAcrossScenes(panel);
    w.KeepAcrossScenes(holder);
}

void BuildMoreGamesStrip(World& w) {
    SceneObject* strip = widgets::PanelObject(w, "LCMoreGames", nullptr, {0, -330}, {500, 150}, kCard);
    strip->FindComponent<eng::UiRect>()->sortingOrder = kPagesOrder - 1;
    auto* mg = strip->AddComponent<LCMoreGames>();
    widgets::Label(w, "LCMoreGamesTitle", strip, {0, 50}, {480, 40}, "More games", 26, kGold);
    for (int i = 0; i < 4; ++i) {
        eng::Button* item = widgets::NamedButton(w, "MGItem" + std::to_string(i), strip, {0, -15}, {300, 80},
                                                 "Game " + std::to_string(i + 1), kBlue);
        Bind(item, *mg, "MGBtnClick", eng::Arg{static_cast<double>(i)});
        mg->MGList.emplace_back(&item->sceneObject());
    }
    w.KeepAcrossScenes(strip);
}

void BuildPreLF(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "PreLFPage", {460, 420}, card);
    auto* pre = page->AddComponent<PreLFPage>();
    pre->PopUp = card;
    widgets::Label(w, "PreLFTitle", card, {0, 140}, {440, 60}, "Not yet!", 46, kGold);
    pre->Desc = widgets::Label(w, "PreLFDesc", card, {0, 60}, {440, 60}, "", 28);
    pre->ContinueBtn =
        Bind(widgets::NamedButton(w, "ContinueBtn", card, {0, -60}, {280, 90}, "CONTINUE", kGo), *pre,
             "ContinueBtnClick");
    pre->WatchToContinueBtn = Bind(
        widgets::NamedButton(w, "WatchToContinueBtn", card, {0, -60}, {280, 90}, "WATCH TO CONTINUE", kGo),
        *pre, "WatchVideoBtnClick");
    pre->ResumeAlwaysBtn =
        Bind(widgets::NamedButton(w, "ResumeAlwaysBtn", card, {0, -160}, {280, 70}, "ALWAYS", kBlue), *pre,
             "ContinueBtnClick");
    pre->CloseBtn =
        Bind(widgets::NamedButton(w, "PreLFCloseBtn", card, {190, 180}, {60, 60}, "X", kRed), *pre, "Close");
    // Scene wiring: the level-fail page that the close opens is a page event of its own.
    pre->CloseBtn->FindComponent<eng::Button>()->onClick.AddListener([] {
        if (AdManager* m = AdManager::instance().Get()) m->RunActions(AdManager::PageType::LF, 0, 0);
    });
}

SceneObject* BuildLoading(World& w) {
    SceneObject* overlay =
        widgets::PanelObject(w, "Loading", nullptr, {0, 0}, {540, 960}, {0.08f, 0.09f, 0.14f, 1});
    overlay->FindComponent<eng::UiRect>()->sortingOrder = kLoadingOrder;
    widgets::Label(w, "LoadingTitle", overlay, {0, 120}, {500, 80}, "Jolt Jar Dare", 56, kGold);
    widgets::Label(w, "LoadingText", overlay, {0, 20}, {500, 50}, "Loading...", 32);
    w.KeepAcrossScenes(overlay);
    overlay->SetShown(false);
    return overlay;
}
} // namespace

void CreateProcessObjects(World& w) {
    // Objects made during a scene build go live with the scene, so look for the object, not the instance.
    if (!w.FindComponents<AdManager>(true).empty()) return;
    const eng::Config& cfg = w.Get<eng::AppService>().config;
    AdManager::WelcomeGiftReward() = cfg.GetInt("WelcomeGiftReward");
    AdManager::RewardToWatchAnotherVideo() = cfg.GetInt("RewardToWatchAnotherVideo");
    w.BeginBuild();
    SceneObject* root = w.CreateObject("AdManager");
    auto* manager = root->AddComponent<AdManager>();
    eng::ApplySettings(*manager, cfg);
    // The menu advert's picture: its presence opens the menu-advert page and skips the first-scene wait.
    manager->menuAdImg = eng::Sprite("more_games_advert");
    root->AddComponent<XMLReader>();
    auto* loader = root->AddComponent<ImageLoader>();
    loader->closeBtn.name = "closeBtn";
    loader->closeBtn.normal.background = eng::Sprite("close");
    eng::ApplySettings(*root->AddComponent<AdController>(), cfg);
    root->AddComponent<PlayServicesController>();
    root->AddComponent<FacebookController>();
    root->AddComponent<FullScreenController>();
    w.KeepAcrossScenes(root);

    SceneObject* bridge = w.CreateObject("WebViewController");
    bridge->AddComponent<WebViewController>();
    w.KeepAcrossScenes(bridge);

    manager->Loading = BuildLoading(w);
    BuildWelcomeGift(w);
    BuildRate(w);
    BuildShare(w);
    BuildCoinsAdded(w);
    BuildMenuAd(w, manager->menuAdImg);
    BuildExit(w);
    BuildMoreGamesStrip(w);
    BuildPreLF(w);
    w.EndBuild();
}

} // namespace legacy
