// SPDX-License-Identifier: MIT
// The legacy manager's process-wide objects: the manager with its reader, loader and controllers, the
// web-view bridge object, the loading overlay and the pop-up pages.
#include "kit/ScreenKit.h"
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
// The orders stack as follows: menu advert 800, more-games strip 809, pages 810, exit panel 811,
// loading overlay 850. The strip and the exit panel are derived from this value, so moving it
// moves them too, and it must stay above the advert and below the overlay.
constexpr int kPagesOrder = 810;
constexpr int kLoadingOrder = 850;

// A page: a dim backdrop over the whole screen (nothing behind takes a press) and its card, the PopUp.
SceneObject* Page(World& w, const std::string& name, eng::Vector2 cardSize, SceneObject*& card,
                  int order = kPagesOrder) {
    // The backdrop has no parent, so the page is an object of its own with its own sorting order.
    // It is returned for the page's component, while the card comes back through the reference
    // parameter for the page's contents.
    SceneObject* page = kit::PanelObject(w, name, nullptr, {0, 0}, {540, 960}, kit::kDim);
    page->FindComponent<eng::UiRect>()->sortingOrder = order;
    card = kit::PanelObject(w, name + "PopUp", page, {0, 0}, cardSize, kit::kCard);
    // The pages are built once per process, so they must outlive the scene that happened to be
    // loading at the time.
    w.KeepAcrossScenes(page);
    return page;
}

// Builds the gift page. The reward is written into the text here and not looked up again, so
// CreateProcessObjects must set WelcomeGiftReward before it calls this.
void BuildWelcomeGift(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "WelcomeGiftPage", {460, 420}, card);
    auto* gift = page->AddComponent<WelcomeGiftPage>();
    gift->PopUp = card;
    kit::Label(w, "WelcomeTitle", card, {0, 140}, {440, 70}, "Welcome Gift!", 48, kit::kGold);
    gift->Desc = kit::Label(
        w, "WelcomeDesc", card, {0, 30}, {440, 100},
        "Here are " + std::to_string(AdManager::WelcomeGiftReward()) + " coins\nto start with", 30);
    // The handler is given by name, so the string has to match the method's name in the page
    // class. The same holds for the other buttons built in this file.
    gift->ClaimBtn = &kit::NamedButton(w, "ClaimBtn", card, {0, -120}, {240, 90}, "CLAIM", kit::kGreen, *gift,
                                       "claimBtnClick")
                          ->sceneObject();
}

// Builds the rating page: five star buttons, each with a filled star on top, and two buttons in
// one place below them. The page component gets references to the filled stars and to both buttons
// so that it can switch them.
void BuildRate(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "RatePage", {480, 460}, card);
    auto* rate = page->AddComponent<RatePage>();
    rate->PopUp = card;
    kit::Label(w, "RateTitle", card, {0, 170}, {440, 60}, "Rate us", 46, kit::kGold);
    rate->Desc = kit::Label(w, "RateDesc", card, {0, 100}, {440, 50}, "Do you enjoy Jolt Jar Dare?", 28);
    for (int i = 0; i < 5; ++i) {
        // Puts the centres 80 apart around the middle of the card: -160, -80, 0, 80 and 160.
        const eng::Vector2 at{-160.0f + 80.0f * static_cast<float>(i), 10};
        eng::Button* star = kit::NamedButton(w, "Star" + std::to_string(i + 1), card, at, {70, 70}, "",
                                             {0.35f, 0.38f, 0.5f, 1});
        star->sceneObject().FindComponent<eng::Image>()->sprite = eng::Sprite("star_empty");
        // Stars count from 1, so the leftmost sends 1 and the rightmost 5. The binding comes after
        // the button is made because the argument differs per star.
        kit::Bind(star, *rate, "StarClick", eng::Arg{static_cast<double>(i + 1)});
        SceneObject* fill = kit::PanelObject(w, "FillStar" + std::to_string(i + 1), &star->sceneObject(),
                                             {0, 0}, {70, 70}, kit::kGold);
        auto* fillImage = fill->AddComponent<eng::Image>(eng::Sprite("star"));
        fillImage->color = kit::kGold;
        // The filled star covers its button completely. If its image or the panel below took
        // presses, the star button would get none.
        fillImage->raycastTarget = false;
        fill->FindComponent<eng::Panel>()->raycastTarget = false;
        // Added from left to right, so FillStars[i] belongs to the star that sends i + 1.
        rate->FillStars.emplace_back(fill);
    }
    rate->RateBtn =
        &kit::NamedButton(w, "RateBtn", card, {0, -110}, {240, 80}, "RATE", kit::kGreen, *rate, "RateClick")
             ->sceneObject();
    // Has the same position and size as the rate button, so the two are meant to be shown one at a
    // time.
    rate->ThankYouBtn = &kit::NamedButton(w, "ThankYouBtn", card, {0, -110}, {240, 80}, "THANK YOU",
                                          kit::kBlue, *rate, "ThankYouClick")
                             ->sceneObject();
    kit::NamedButton(w, "RateCloseBtn", card, {200, 190}, {60, 60}, "X", kit::kRed, *rate, "Close");
}

// Builds the share page. The close button is stored in the component, while the share button is
// only bound to its handler.
void BuildShare(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "SharePage", {460, 400}, card);
    auto* share = page->AddComponent<SharePage>();
    share->PopUp = card;
    kit::Label(w, "ShareTitle", card, {0, 130}, {440, 60}, "Share", 46, kit::kGold);
    share->Desc =
        kit::Label(w, "ShareDesc", card, {0, 50}, {440, 80}, "Tell your friends\nabout the game", 28);
    kit::NamedButton(w, "ShareBtn", card, {0, -80}, {240, 90}, "SHARE", kit::kGreen, *share, "ShareClick");
    share->CloseBtn =
        &kit::NamedButton(w, "ShareCloseBtn", card, {190, 170}, {60, 60}, "X", kit::kRed, *share, "Close")
             ->sceneObject();
}

// Builds the page that reports a paid reward. Both labels start empty because
// CoinsAddedPopUp::Open writes them at each opening. The close button is stored because Open also
// resets its scale and animates it.
void BuildCoinsAdded(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "CoinsAddedPopUp", {460, 420}, card);
    auto* coins = page->AddComponent<CoinsAddedPopUp>();
    coins->PopUp = card;
    coins->Desc = kit::Label(w, "CoinsAddedDesc", card, {0, 130}, {440, 60}, "", 34, kit::kGold);
    coins->RewardDesc = kit::Label(w, "CoinsAddedReward", card, {0, 50}, {440, 60}, "", 32);
    kit::NamedButton(w, "WatchAgainBtn", card, {0, -80}, {300, 90}, "WATCH AGAIN", kit::kGreen, *coins,
                     "WatchVideoClick");
    coins->CloseBtn = &kit::NamedButton(w, "CoinsAddedCloseBtn", card, {190, 180}, {60, 60}, "X", kit::kRed,
                                        *coins, "Close")
                           ->sceneObject();
}

// Builds the menu advert as a page under the others. The whole picture is a button, and its image
// is stored in the component so that it can be faded. The picture is passed in from the manager,
// which must have it before this call.
void BuildMenuAd(World& w, const eng::Sprite& picture) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "MenuAdPage", {480, 700}, card, kMenuAdOrder);
    auto* ad = page->AddComponent<MenuAdPage>();
    // Made without a label or handler; the picture, the colour and the click are set on it below.
    eng::Button* imageButton = kit::NamedButton(w, "MenuAdImg", card, {0, 0}, {440, 640}, "", kit::kWhite);
    auto* image = imageButton->sceneObject().FindComponent<eng::Image>();
    image->sprite = picture;
    image->color = Color{1, 1, 1, 0}; // faded in when shown
    ad->MenuAdImg = image;
    kit::Bind(imageButton, *ad, "MenuAdClick");
    ad->CloseBtn =
        &kit::NamedButton(w, "MenuAdCloseBtn", card, {210, 320}, {64, 64}, "X", kit::kRed, *ad, "Close")
             ->sceneObject();
}

// Builds the exit question. The component sits on a holder object and not on the panel, so the
// panel can be hidden without hiding the object whose OnFrame has to run.
void BuildExit(World& w) {
    SceneObject* panel = kit::PanelObject(w, "ExitInNoNet", nullptr, {0, 0}, {540, 960}, kit::kDim);
    // One above the pages, so the question also covers a page that is open.
    panel->FindComponent<eng::UiRect>()->sortingOrder = kPagesOrder + 1;
    SceneObject* card = kit::PanelObject(w, "ExitPopUpCard", panel, {0, 0}, {440, 320}, kit::kCard);
    kit::Label(w, "ExitText", card, {0, 80}, {420, 60}, "Exit the game?", 40);
    SceneObject* holder = w.CreateObject("ExitPopUp");
    auto* exit = holder->AddComponent<ExitPopUp>();
    exit->ExitInNoNet = panel;
    exit->PopUp = card;
    exit->YesBtn =
        &kit::NamedButton(w, "ExitYesBtn", card, {-100, -60}, {160, 80}, "YES", kit::kRed, *exit, "YesClick")
             ->sceneObject();
    exit->NoBtn =
        &kit::NamedButton(w, "ExitNoBtn", card, {100, -60}, {160, 80}, "NO", kit::kGreen, *exit, "NoClick")
             ->sceneObject();
    // The panel and the holder are separate objects without a common parent, so each has to be
    // kept by itself.
    w.KeepAcrossScenes(panel);
    w.KeepAcrossScenes(holder);
}

// Builds the strip without the full-screen backdrop that Page adds, so the screen around it still
// takes presses. Its four items lie in the same place, and LCMoreGames shows one of them at an
// opening.
void BuildMoreGamesStrip(World& w) {
    SceneObject* strip = kit::PanelObject(w, "LCMoreGames", nullptr, {0, -330}, {500, 150}, kit::kCard);
    strip->FindComponent<eng::UiRect>()->sortingOrder = kPagesOrder - 1;
    auto* mg = strip->AddComponent<LCMoreGames>();
    kit::Label(w, "LCMoreGamesTitle", strip, {0, 50}, {480, 40}, "More games", 26, kit::kGold);
    for (int i = 0; i < 4; ++i) {
        eng::Button* item = kit::NamedButton(w, "MGItem" + std::to_string(i), strip, {0, -15}, {300, 80},
                                             "Game " + std::to_string(i + 1), kit::kBlue);
        // The index counts from 0 and equals the item's place in MGList, so the button pressed and
        // the entry opened stay in step. The label counts from 1.
        kit::Bind(item, *mg, "MGBtnClick", eng::Arg{static_cast<double>(i)});
        mg->MGList.emplace_back(&item->sceneObject());
    }
    w.KeepAcrossScenes(strip);
}

// Builds the page shown before the level-fail page. The plain continue button and the video one
// share a position, so the component keeps references to both and can show the one that applies.
void BuildPreLF(World& w) {
    SceneObject* card = nullptr;
    SceneObject* page = Page(w, "PreLFPage", {460, 420}, card);
    auto* pre = page->AddComponent<PreLFPage>();
    pre->PopUp = card;
    kit::Label(w, "PreLFTitle", card, {0, 140}, {440, 60}, "Not yet!", 46, kit::kGold);
    pre->Desc = kit::Label(w, "PreLFDesc", card, {0, 60}, {440, 60}, "", 28);
    pre->ContinueBtn = &kit::NamedButton(w, "ContinueBtn", card, {0, -60}, {280, 90}, "CONTINUE", kit::kGreen,
                                         *pre, "ContinueBtnClick")
                            ->sceneObject();
    pre->WatchToContinueBtn = &kit::NamedButton(w, "WatchToContinueBtn", card, {0, -60}, {280, 90},
                                                "WATCH TO CONTINUE", kit::kGreen, *pre, "WatchVideoBtnClick")
                                   ->sceneObject();
    pre->ResumeAlwaysBtn = &kit::NamedButton(w, "ResumeAlwaysBtn", card, {0, -160}, {280, 70}, "ALWAYS",
                                             kit::kBlue, *pre, "ContinueBtnClick")
                                ->sceneObject();
    pre->CloseBtn =
        &kit::NamedButton(w, "PreLFCloseBtn", card, {190, 180}, {60, 60}, "X", kit::kRed, *pre, "Close")
             ->sceneObject();
    // Scene wiring: the level-fail page that the close opens is a page event of its own.
    pre->CloseBtn->FindComponent<eng::Button>()->onClick.AddListener([] {
        // This listener comes on top of the page's own Close handler. The manager is looked up at
        // the press, so nothing is captured that could go stale, and without a manager no event
        // runs. Level and score are passed as 0.
        if (AdManager* m = AdManager::instance().Get()) m->RunActions(AdManager::PageType::LF, 0, 0);
    });
}

// Builds the loading overlay, which is opaque and above all the other orders here. It starts
// hidden, and the caller stores it in the manager's Loading field.
SceneObject* BuildLoading(World& w) {
    SceneObject* overlay =
        kit::PanelObject(w, "Loading", nullptr, {0, 0}, {540, 960}, {0.08f, 0.09f, 0.14f, 1});
    overlay->FindComponent<eng::UiRect>()->sortingOrder = kLoadingOrder;
    kit::Label(w, "LoadingTitle", overlay, {0, 120}, {500, 80}, "Jolt Jar Dare", 56, kit::kGold);
    kit::Label(w, "LoadingText", overlay, {0, 20}, {500, 50}, "Loading...", 32);
    w.KeepAcrossScenes(overlay);
    overlay->SetShown(false);
    return overlay;
}
} // namespace

// Creates the objects that live as long as the process. Each sample scene's builder calls this
// through Enter, so whichever scene comes first does the work and later calls return at the check
// below.
void CreateProcessObjects(World& w) {
    // Objects made during a scene build go live with the scene, so look for the object, not the instance.
    if (!w.FindComponents<AdManager>(true).empty()) return;
    const eng::Config& cfg = w.Get<eng::AppService>().config;
    // Both rewards are static values. They are set before the pages are built because the welcome
    // gift's text reads one of them during the build.
    AdManager::WelcomeGiftReward() = cfg.GetInt("WelcomeGiftReward");
    AdManager::RewardToWatchAnotherVideo() = cfg.GetInt("RewardToWatchAnotherVideo");
    // Opened after the early return, so each BeginBuild is matched by the EndBuild at the end.
    w.BeginBuild();
    SceneObject* root = w.CreateObject("AdManager");
    auto* manager = root->AddComponent<AdManager>();
    eng::ApplySettings(*manager, cfg);
    // The menu advert's picture: its presence opens the menu-advert page and skips the first-scene wait.
    manager->menuAdImg = eng::Sprite("more_games_advert");
    root->AddComponent<XMLReader>();
    auto* loader = root->AddComponent<ImageLoader>();
    loader->closeBtn.name = "closeBtn";
    // ImageLoader::OnStarted warns when this style has no background, so it is set while the
    // object is being built.
    loader->closeBtn.normal.background = eng::Sprite("close");
    eng::ApplySettings(*root->AddComponent<AdController>(), cfg);
    root->AddComponent<PlayServicesController>();
    root->AddComponent<FacebookController>();
    root->AddComponent<FullScreenController>();
    // The components above share this object, so one call keeps them all. The sample menu relies
    // on it to find the ImageLoader beside the manager.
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
