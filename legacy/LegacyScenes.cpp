// SPDX-License-Identifier: MIT
// The sample flow's scenes and the legacy subsystem's registration.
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
#include "legacy/RateBtnHandler.h"
#include "legacy/RatePage.h"
#include "legacy/SharePage.h"
#include "legacy/SocialBtnHandlers.h"
#include "legacy/SocialBtnsController.h"
#include "legacy/WebViewController.h"
#include "legacy/WelcomeGiftPage.h"
#include "legacy/XMLReader.h"
#include "legacy/samples/InGameSample.h"
#include "legacy/samples/LevelCompleteSample.h"
#include "legacy/samples/LevelFailSample.h"
#include "legacy/samples/LevelSelectionSample.h"
#include "legacy/samples/MenuSample.h"
#include "legacy/samples/PageAnnouncer.h"
#include "legacy/samples/Session_N_PageNav_CountDisplay.h"
#include "platform/android/JavaBridge.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UiRect.h"

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace legacy {
namespace {

// The sample flow is a build of its own: these are its scenes by build index, so the manager's start-up
// path loads its menu as build index 1.
const std::vector<std::string> kSampleBuild = {"PushController", "MenuSample", "LevelSelectionSample",
                                               "UpgradeSample", "InGameSample"};

// The first step of each scene builder here. Since it creates the process-wide objects if they are
// not there yet, the flow can start at any of its scenes; on later scenes only the build order is
// set again.
void Enter(World& w) {
    w.SetBuildOrder(kSampleBuild);
    CreateProcessObjects(w);
}

// Reports a page event to the manager with the level now being played. The manager is looked up at
// the time of the call, and nothing happens if there is none.
void RunPage(AdManager::PageType page, int score) {
    if (AdManager* m = AdManager::instance().Get()) m->RunActions(page, InGameSample::CurrentLvl(), score);
}

// Puts an object in the scene that carries the page's type. The four builders that use it call it
// last, after the scene's own objects exist.
void Announce(World& w, AdManager::PageType page) {
    w.CreateObject("PageAnnouncer")->AddComponent<PageAnnouncer>()->page = page;
}

// Builds the first scene of the sample flow, at build index 0. It has a title but no buttons and
// announces no page; moving on to the menu is left to the manager's start-up path.
void BuildPushController(World& w) {
    Enter(w);
    SceneObject* canvas = kit::PanelObject(w, "PushCanvas", nullptr, {0, 0}, {540, 960}, kit::kBackdrop);
    kit::Label(w, "PushTitle", canvas, {0, 100}, {500, 80}, "Jolt Jar Dare", 54, kit::kGold);
    kit::Label(w, "PushText", canvas, {0, 0}, {500, 50}, "Sample flow", 30);
}

// Builds the strip of social buttons from a table, one row per network. The settings are applied
// before the table is made because each row copies its reward from the component; in the other
// order the rows would hold the values from before the settings.
void BuildSocialStrip(World& w, SceneObject* canvas, AdManager& manager, const eng::Config& cfg) {
    SceneObject* strip = kit::PanelObject(w, "SocialBtns", canvas, {0, -380}, {500, 110}, kit::kCard);
    auto* social = strip->AddComponent<SocialBtnsController>();
    eng::ApplySettings(*social, cfg);
    // One row of the table. The last two members are pointers to members: they name the
    // SocialBtnsController fields that receive the button and its coin label, so one loop can fill
    // different fields. A new network needs a row here and both fields in the controller.
    struct Network {
        const char* name;
        const char* label;
        Color colour;
        const char* follow;
        const char* click;
        int reward;
        eng::Ref<SceneObject> SocialBtnsController::*button;
        eng::Ref<eng::Text> SocialBtnsController::*coins;
    };
    const Network networks[] = {
        {"FacebookBtn",
         "LIKE",
         {0.23f, 0.35f, 0.6f, 1},
         "FBLike",
         "FacebookBtnClick",
         social->FBRewardCoins,
         &SocialBtnsController::FacebookBtn,
         &SocialBtnsController::FBCoinsTxt},
        {"YoutubeBtn",
         "SUBSCRIBE",
         {0.8f, 0.15f, 0.15f, 1},
         "YoutubeSubscribe",
         "YoutubeBtnClick",
         social->YoutubeRewardCoins,
         &SocialBtnsController::YoutubeBtn,
         &SocialBtnsController::YoutubeCoinsTxt},
        {"TwitterBtn",
         "FOLLOW",
         {0.2f, 0.6f, 0.9f, 1},
         "TwitterFollow",
         "TwitterBtnClick",
         social->TwitterRewardCoins,
         &SocialBtnsController::TwitterBtn,
         &SocialBtnsController::TwitterCoinsTxt},
        {"InstagramBtn",
         "FOLLOW",
         {0.75f, 0.25f, 0.55f, 1},
         "InstagramFollow",
         "InstagramBtnClick",
         social->InstagramRewardCoins,
         &SocialBtnsController::InstagramBtn,
         &SocialBtnsController::InstagramCoinsTxt},
    };
    for (const Network& n : networks) {
        // One button shows at a time, all in the same place.
        eng::Button* b = kit::NamedButton(w, n.name, strip, {-60, 0}, {300, 80}, n.label, n.colour);
        // Each button has two listeners: the manager's method for that network, which receives the
        // reward as its argument, and the strip's own click handler. Both are named by string and
        // must match the methods' names.
        b->onClick.AddListener(manager, n.follow, eng::Arg{static_cast<double>(n.reward)});
        b->onClick.AddListener(*social, n.click);
        // Writes through the row's member pointer, so the first row fills FacebookBtn and the
        // second YoutubeBtn.
        social->*n.button = &b->sceneObject();
        // The label is a child of the button, so it is shown and hidden along with it. It starts
        // without text.
        social->*n.coins = kit::Label(w, std::string(n.name) + "Coins", &b->sceneObject(), {210, 0},
                                      {100, 60}, "", 30, kit::kGold);
    }
}

// Builds the sample menu and connects the process-wide ImageLoader to this scene's advert. The
// order matters: Enter must come first because the manager and loader used below are created
// there, and the loader gets its objects before the download starts.
void BuildMenuSample(World& w) {
    Enter(w);
    const eng::Config& cfg = w.Get<eng::AppService>().config;
    // Enter has made sure that a manager exists, so front() has an element. The search is used
    // because the manager may have been created in this same build and not have set its instance
    // yet.
    AdManager& manager = *w.FindComponents<AdManager>(true).front();
    SceneObject* canvas =
        kit::PanelObject(w, "MenuSampleCanvas", nullptr, {0, 0}, {540, 960}, kit::kBackdrop);
    auto* menu = w.CreateObject("MenuSample")->AddComponent<MenuSample>();
    kit::Label(w, "MenuSampleTitle", canvas, {0, 380}, {500, 70}, "Sample Menu", 50, kit::kGold);
    menu->CoinsTxt = kit::Label(w, "CoinsTxt", canvas, {0, 320}, {400, 50}, "", 32);

    // The menu advert with the loader's progress and its immediate-mode close button.
    ImageLoader& loader = *manager.sceneObject().FindComponent<ImageLoader>();
    // The advert belongs to this scene's canvas, while the loader that shows its progress outlives
    // the scene.
    SceneObject* advert =
        kit::PanelObject(w, "menuImg", canvas, {0, 190}, {460, 150}, {0.95f, 0.6f, 0.2f, 1});
    kit::Label(w, "menuImgText", advert, {0, 25}, {440, 50}, "Play more flip games!", 30);
    SceneObject* bar =
        kit::PanelObject(w, "ProgressBar", advert, {-40, -40}, {300, 20}, {0.2f, 0.2f, 0.25f, 1});
    // An image alone (an object draws one graphic): its fill is the loader's progress.
    SceneObject* fill = eng::CreateUIObject(w, "fillBar", bar, {0, 0}, {300, 20});
    auto* fillImage = fill->AddComponent<eng::Image>();
    fillImage->color = Color{0.3f, 0.8f, 0.4f, 1};
    // Starts empty, in line with the 0% label; ImageLoader::ShowProgress later writes both.
    fillImage->fillAmount = 0;
    // The loader stays from scene to scene but these objects do not, so its references are set
    // afresh each time the menu is built.
    loader.menuImg = advert;
    loader.ProgressBar = bar;
    loader.fillBar = fillImage;
    loader.ProgressStatus = kit::Label(w, "ProgressStatus", advert, {160, -40}, {100, 40}, "0%", 26);
    // ImageLoader::OnCreated copies this scale only if a bar is already set. The loader is created
    // without one, so the copy is made here.
    loader.progressBarLocalScale = bar->transform().localScale();
    // Closing the advert disables the loader. Without this call, an advert closed on one visit
    // would leave the next one without progress or a close button.
    loader.SetEnabled(true);
    // The flag "1" is the one value that lets loadImageForMenuAd go on to the download. A link of
    // two characters or fewer starts none.
    loader.loadImageForMenuAd("1", cfg.GetString("MenuAdImgLink"));

    kit::NamedButton(w, "PlayBtn", canvas, {0, 40}, {300, 100}, "PLAY", kit::kGreen, *menu, "PlayClick");
    kit::NamedButton(w, "WatchVideoBtn", canvas, {-130, -80}, {240, 90}, "VIDEO +1000", kit::kBlue, *menu,
                     "WatchVideo");
    kit::NamedButton(w, "MoreGamesBtn", canvas, {130, -80}, {240, 90}, "MORE GAMES", kit::kBlue, *menu,
                     "MoreGamesClick");
    // Bound to the manager and not to the menu, like the share button below, so the press goes
    // straight to the manager's method.
    kit::NamedButton(w, "WebViewBtn", canvas, {-130, -180}, {240, 80}, "WEB VIEW", kit::kBlue, manager,
                     "ShowMoreGames");
    // The reward is read from the settings while the scene is built and travels with the button as
    // its argument.
    kit::NamedButton(w, "ShareBtn", canvas, {130, -180}, {240, 80}, "SHARE", kit::kBlue, manager,
                     "FacebookShare", eng::Arg{static_cast<double>(cfg.GetInt("FBRewardCoins"))});
    // Made without a handler; the RateBtnHandler added to the same object is there to deal with
    // it.
    eng::Button* rate = kit::NamedButton(w, "RateBtn", canvas, {-130, -275}, {240, 80}, "RATE", kit::kBlue);
    rate->sceneObject().AddComponent<RateBtnHandler>();
    SceneObject* sessions = eng::CreateUIObject(w, "SessionCount", canvas, {130, -275}, {240, 60});
    // The text is added before the display component, so the component finds it on its own object
    // from the start.
    sessions->AddComponent<eng::Text>("", 24);
    sessions->AddComponent<Session_N_PageNav_CountDisplay>()->isSessionNavteCount = true;
    BuildSocialStrip(w, canvas, manager, cfg);
    Announce(w, AdManager::PageType::Menu);
}

// Builds the level selection: six level buttons, a button that adds coins and one that leads back.
void BuildLevelSelection(World& w) {
    Enter(w);
    SceneObject* canvas =
        kit::PanelObject(w, "LevelSelectionCanvas", nullptr, {0, 0}, {540, 960}, kit::kBackdrop);
    auto* screen = w.CreateObject("LevelSelectionSample")->AddComponent<LevelSelectionSample>();
    kit::Label(w, "LevelSelectionTitle", canvas, {0, 380}, {500, 70}, "Select a level", 48, kit::kGold);
    screen->CoinsTxt = kit::Label(w, "CoinsTxt", canvas, {0, 320}, {400, 50}, "", 32);
    for (int i = 0; i < 6; ++i) {
        // Lays the buttons out in rows of three. For i = 4 the column is 1 and the row 1, which
        // gives x = 0 and y = 20. The row uses integer division, so the cast has to stay outside
        // it.
        const eng::Vector2 at{-150.0f + 150.0f * static_cast<float>(i % 3),
                              160.0f - 140.0f * static_cast<float>(i / 3)};
        // The object name, the label and the argument all count from 1, so LevelClick receives 1
        // to 6.
        kit::NamedButton(w, "Level" + std::to_string(i + 1), canvas, at, {120, 110}, std::to_string(i + 1),
                         kit::kBlue, *screen, "LevelClick", eng::Arg{static_cast<double>(i + 1)});
    }
    kit::NamedButton(w, "AddCoinsBtn", canvas, {0, -180}, {280, 90}, "+100 COINS", kit::kGreen, *screen,
                     "AddCoins", eng::Arg{100.0});
    kit::NamedButton(w, "BackBtn", canvas, {0, -300}, {200, 80}, "BACK", kit::kRed, *screen, "BackClick");
    Announce(w, AdManager::PageType::LvlSelection);
}

// Builds the screen for picking a jar, with the same coin, back and title layout as the level
// selection.
void BuildUpgrade(World& w) {
    Enter(w);
    SceneObject* canvas = kit::PanelObject(w, "UpgradeCanvas", nullptr, {0, 0}, {540, 960}, kit::kBackdrop);
    auto* screen = w.CreateObject("UpgradeSample")->AddComponent<UpgradeSample>();
    kit::Label(w, "UpgradeTitle", canvas, {0, 380}, {500, 70}, "Pick a jar", 48, kit::kGold);
    screen->CoinsTxt = kit::Label(w, "CoinsTxt", canvas, {0, 320}, {400, 50}, "", 32);
    // The three buttons stand 120 apart at y = 180, 60 and -60. CarClick receives 0 to 2, although
    // the names and labels count from 1; the level buttons, by contrast, send numbers from 1.
    for (int i = 0; i < 3; ++i)
        kit::NamedButton(w, "Car" + std::to_string(i + 1), canvas,
                         {0, 180.0f - 120.0f * static_cast<float>(i)}, {320, 100},
                         "JAR " + std::to_string(i + 1), kit::kBlue, *screen, "CarClick",
                         eng::Arg{static_cast<double>(i)});
    kit::NamedButton(w, "AddCoinsBtn", canvas, {0, -200}, {280, 90}, "+100 COINS", kit::kGreen, *screen,
                     "AddCoins", eng::Arg{100.0});
    kit::NamedButton(w, "BackBtn", canvas, {0, -310}, {200, 80}, "BACK", kit::kRed, *screen, "BackClick");
    Announce(w, AdManager::PageType::Upgrade);
}

// Builds the game screen together with its level-complete and level-fail panels. The panels are
// children of the same canvas, so the end of a level needs no scene of its own.
void BuildInGame(World& w) {
    Enter(w);
    SceneObject* canvas = kit::PanelObject(w, "InGameCanvas", nullptr, {0, 0}, {540, 960}, kit::kBackdrop);
    auto* game = w.CreateObject("InGameSample")->AddComponent<InGameSample>();
    game->LvlNo = kit::Label(w, "LvlNo", canvas, {0, 360}, {400, 70}, "", 50, kit::kGold);
    // This field and LFBtn hold the buttons themselves, not their scene objects, so that further
    // listeners can be added below.
    game->LCBtn =
        kit::NamedButton(w, "LCBtn", canvas, {0, 40}, {300, 100}, "COMPLETE", kit::kGreen, *game, "LCClick");
    game->LFBtn =
        kit::NamedButton(w, "LFBtn", canvas, {0, -100}, {300, 100}, "FAIL", kit::kRed, *game, "LFClick");
    // Adds the page event next to the sample's own LCClick handler. A completed level is reported
    // with a score of 1000.
    game->LCBtn->onClick.AddListener([] { RunPage(AdManager::PageType::LC, 1000); });
    // A failed level first raises PreLF. The LF event follows from the close button of that page,
    // where BuildPreLF adds the listener for it.
    game->LFBtn->onClick.AddListener([] { RunPage(AdManager::PageType::PreLF, 0); });

    // Covers the whole canvas with a dim panel. The component sits on the panel and holds the card
    // as its PopUp, as the process-wide pages do.
    SceneObject* complete = kit::PanelObject(w, "LevelCompleteSample", canvas, {0, 0}, {540, 960}, kit::kDim);
    auto* lc = complete->AddComponent<LevelCompleteSample>();
    SceneObject* lcCard =
        kit::PanelObject(w, "LevelCompletePopUp", complete, {0, 40}, {460, 460}, kit::kCard);
    lc->PopUp = lcCard;
    kit::Label(w, "LevelCompleteTitle", lcCard, {0, 160}, {440, 70}, "Level Complete", 46, kit::kGold);
    lc->CoinsTxt = kit::Label(w, "LevelCompleteCoins", lcCard, {0, 80}, {440, 50}, "", 32);
    kit::NamedButton(w, "NextBtn", lcCard, {0, -20}, {260, 90}, "NEXT", kit::kGreen, *lc, "NextBtnClick");
    kit::NamedButton(w, "RetryBtn", lcCard, {-110, -140}, {190, 80}, "RETRY", kit::kBlue, *lc,
                     "RetryBtnClick");
    // The menu button is bound to Close, as is the one on the fail card; the retry buttons have a
    // handler of their own.
    kit::NamedButton(w, "MenuBtn", lcCard, {110, -140}, {190, 80}, "MENU", kit::kBlue, *lc, "Close");

    // Built the same way as the complete panel but without a coin label or a next button. Its
    // object names begin with Fail, which keeps them apart from the buttons of the other card.
    SceneObject* fail = kit::PanelObject(w, "LevelFailSample", canvas, {0, 0}, {540, 960}, kit::kDim);
    auto* lf = fail->AddComponent<LevelFailSample>();
    SceneObject* lfCard = kit::PanelObject(w, "LevelFailPopUp", fail, {0, 40}, {460, 380}, kit::kCard);
    lf->PopUp = lfCard;
    kit::Label(w, "LevelFailTitle", lfCard, {0, 120}, {440, 70}, "Level Failed", 46, kit::kRed);
    kit::NamedButton(w, "FailRetryBtn", lfCard, {-110, -60}, {190, 80}, "RETRY", kit::kBlue, *lf,
                     "RetryBtnClick");
    kit::NamedButton(w, "FailMenuBtn", lfCard, {110, -60}, {190, 80}, "MENU", kit::kBlue, *lf, "Close");
    Announce(w, AdManager::PageType::InGame);
}

// Finds an object for classes registered without an instance of their own: it returns the first
// component of the type, or null when the world has none. With several of a type, the others are
// not reachable this way.
template <class T> eng::Component* FirstLive(World& w) {
    auto all = w.FindComponents<T>(true);
    return all.empty() ? nullptr : all.front();
}
} // namespace

// Makes the sample scenes and the legacy classes known to the world; it has to run before one of
// these scenes is loaded. The scene names must match the entries of kSampleBuild, which Enter
// hands over as the build order.
void Register(World& world) {
    // The returned bridge is not used; the call is made for its effect alone.
    world.Get<eng::JavaBridge>();
    world.RegisterScene("PushController", -1, BuildPushController);
    world.RegisterScene("MenuSample", -1, BuildMenuSample);
    world.RegisterScene("LevelSelectionSample", -1, BuildLevelSelection);
    world.RegisterScene("UpgradeSample", -1, BuildUpgrade);
    world.RegisterScene("InGameSample", -1, BuildInGame);

    auto& classes = world.classes();
    // Classes added without an argument rely on the registry's default way to find their object.
    // The others pass FirstLive, which searches the world at the time of the lookup. ImageLoader
    // is one of them, because it keeps its object in mee and declares no instance.
    classes.Add<AdManager>();
    classes.Add<XMLReader>(FirstLive<XMLReader>);
    classes.Add<ImageLoader>(FirstLive<ImageLoader>);
    classes.Add<AdController>();
    classes.Add<RatePage>();
    classes.Add<SharePage>();
    classes.Add<WelcomeGiftPage>();
    classes.Add<CoinsAddedPopUp>();
    classes.Add<MenuAdPage>();
    classes.Add<ExitPopUp>();
    classes.Add<LCMoreGames>();
    classes.Add<PreLFPage>();
    classes.Add<RateBtnHandler>(FirstLive<RateBtnHandler>);
    classes.Add<WebViewController>();
    classes.Add<SocialBtnsController>();
    classes.Add<PlayServicesController>();
    classes.Add<FacebookController>();
    classes.Add<FullScreenController>(FirstLive<FullScreenController>);
    classes.Add<MenuSample>(FirstLive<MenuSample>);
    classes.Add<LevelSelectionSample>();
    classes.Add<UpgradeSample>();
    classes.Add<InGameSample>(FirstLive<InGameSample>);
    classes.Add<LevelCompleteSample>();
    classes.Add<LevelFailSample>();
    classes.Add<Session_N_PageNav_CountDisplay>(FirstLive<Session_N_PageNav_CountDisplay>);
    classes.Add<FBLikeHandler>(FirstLive<FBLikeHandler>);
    classes.Add<FBShareHandler>(FirstLive<FBShareHandler>);
    classes.Add<InstagramFollowHandler>(FirstLive<InstagramFollowHandler>);
    classes.Add<TwitterFollowHandler>(FirstLive<TwitterFollowHandler>);
    classes.Add<YoutubeSubscribeHandler>(FirstLive<YoutubeSubscribeHandler>);
    classes.Add<ShowLBHandler>(FirstLive<ShowLBHandler>);
    classes.Add<ShowAchHandler>(FirstLive<ShowAchHandler>);
}

} // namespace legacy
