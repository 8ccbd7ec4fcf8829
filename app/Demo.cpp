// SPDX-License-Identifier: MIT
#include "app/Demo.h"

#include "game/GameBot.h"
#include "game/GameManager.h"
#include "kit/GameData.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UIService.h"
#include "publisher/VexoBridge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

// Plays the game without a window: a bot goes from the menu through the game to the results screen
// until enough runs have ended, while progress and totals are printed. One loop drives it all:
// each pass advances the application by a frame, then handles a full-screen advert if one is up,
// or else acts for the active scene. The scene callback and the loop share two counters, one for
// ended runs and one that times the clicks after a scene has loaded. A separate function makes the
// temporary folder such a demo can keep its data in.
std::filesystem::path MakeDemoDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "joltjar-demo-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // writable buffer.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

int RunHeadlessDemo(App& application, int runs) {
    eng::World& w = application.world();
    if (!application.started())
        if (eng::Result<void> started = application.Start(std::nullopt); !started) {
            std::fprintf(stderr, "joltjar: %s\n", started.error().message.c_str());
            return 1;
        }
    std::printf("headless demo: %d run(s), seed %llu\n", runs,
                static_cast<unsigned long long>(application.options().seed));
    std::printf("demo data folder: %s (the player's save is left alone)\n",
                w.Get<eng::AppService>().dataPath.c_str());
    int finished = 0;
    int sceneFrames = 0;
    auto sub = w.OnSceneLoaded([&](const eng::Scene& s, eng::LoadSceneMode) {
        std::printf("[%7.2f s] scene \"%s\"\n", w.clock().time(), s.name.c_str());
        if (s.name == "LevelComplete") {
            ++finished;
            std::printf("           run %d ended: score %d, best %d, coins %d\n", finished,
                        GameManager::score(), eng::StoredSettings::GetInt("BestScore"),
                        eng::StoredSettings::GetInt(GameData::kCoinsKey));
        }
        sceneFrames = 0;
    });
    std::printf("[%7.2f s] scene \"%s\"\n", w.clock().time(), w.activeScene().name.c_str());

    w.Get<eng::HttpService>().KeepInStepWithNetwork(true); // the bot's runs give the server real time
    game::GameBot bot(w);
    // A stuck bot must still end: a run takes well under a minute of game time, so this bound is only
    // ever met by one that no longer plays.
    const long maxFrames = 60L * kDemoSecondsPerRun * std::max(runs, 1);
    for (long frame = 0; frame < maxFrames && !w.quitRequested; ++frame) {
        application.Frame();
        if (eng::Log::Capturing()) eng::Log::TakeCaptured(); // nobody reads them here
        // A full-screen advert stays until someone closes it and covers the screen meanwhile: the viewer
        // watches it to the end, closes it, and only then plays on.
        auto& network = w.Get<eng::SimulatedAdNetwork>();
        if (std::optional<eng::FullScreenAdView> ad = network.OnScreen()) {
            if (ad->countdownRemaining <= 0 && ad->closeAllowed) {
                const bool earned = ad->rewardPending && network.UserEarnReward();
                if (earned || network.UserClose())
                    std::printf("[%7.2f s] watched and closed the %s advert%s\n", w.clock().time(),
                                eng::AdFormatName(ad->format), earned ? " (reward earned)" : "");
            }
            continue;
        }
        ++sceneFrames;
        const std::string& scene = w.activeScene().name;
        if (scene == "Game") {
            bot.Tick();
        } else if (scene == "Menu" && sceneFrames == 60) {
            if (finished >= runs) break;
            auto& ui = w.Get<eng::UIService>();
            // The publisher's big advert covers the menu and stays over the game once it begins: close it
            // first, as a player must, then play a moment later.
            if (VexoBridge::IsBigAdVisible() &&
                (ui.ClickByName("btnCloseBigAdPortrait") || ui.ClickByName("btnCloseBigAdLandscape"))) {
                std::printf("[%7.2f s] closed the big advert\n", w.clock().time());
                sceneFrames = 30;
                continue;
            }
            ui.ClickByName("Play");
        } else if (scene == "LevelComplete" && sceneFrames == 90) {
            w.Get<eng::UIService>().ClickByName("home");
        }
    }
    const auto& s = bot.stats();
    std::printf("jumps %d: %d upright (a coin each), %d tilted (2 points), %d fell; deaths %d\n", s.jumps,
                s.upright, s.tilted, s.fell, s.deaths);
    std::printf("stored: coins %d, best score %d, total coins %d, level %d\n",
                eng::StoredSettings::GetInt(GameData::kCoinsKey), eng::StoredSettings::GetInt("BestScore"),
                eng::StoredSettings::GetInt("TotalCoins"), eng::StoredSettings::GetInt("Level", 1));
    if (finished < runs) {
        std::fprintf(stderr,
                     "joltjar: the demo ended after %d of %d runs (%d game minutes per run at most)\n",
                     finished, runs, kDemoSecondsPerRun / 60);
        return 1;
    }
    return 0;
}

} // namespace app
