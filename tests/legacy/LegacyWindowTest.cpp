// SPDX-License-Identifier: MIT
// The sample flow in a real window: its menu, the social strip, the loader's progress, the immediate-mode
// close button and a page, checked in screenshots. Needs a display (scripts/test.sh runs Window* tests under
// xvfb-run with JJ_XVFB_TESTS=1); skipped elsewhere.
#include "platform/net/ImageDecode.h"
#include "platform/render/RenderPixels.h"
#include "support/TempDir.h"
#include "support/WindowRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using namespace rendertest;

TEST(WindowLegacy, TheSampleMenuShowsItsAdvertCloseButtonStripAndPages) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir;
    const auto menuShot = dir.path() / "sample-menu.png";
    const auto pageShot = dir.path() / "sample-rate.png";
    int status = 0;
    const auto answers = testsupport::RunDrive(
        {"drive", "--window", "--data-dir", dir.path().string()},
        {{{"cmd", "prefs"}, {"set", "IsGotWelcomeGift"}, {"string", "true"}},
         {{"cmd", "start"}, {"scene", "MenuSample"}},
         {{"cmd", "advance"}, {"seconds", 0.5}},
         {{"cmd", "gui"}},
         {{"cmd", "ui"}},
         {{"cmd", "screenshot"}, {"path", menuShot.string()}},
         {{"cmd", "call"}, {"component", "RatePage"}, {"method", "Open"}},
         {{"cmd", "call"}, {"component", "RatePage"}, {"method", "StarClick"}, {"args", {4}}},
         {{"cmd", "advance"}, {"seconds", 1}},
         {{"cmd", "screenshot"}, {"path", pageShot.string()}}},
        status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.size(), 10u);
    if (const char* keep = std::getenv("JJ_KEEP_SHOTS")) {
        std::filesystem::copy_file(menuShot, std::filesystem::path(keep) / "sample-menu.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(pageShot, std::filesystem::path(keep) / "sample-rate.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;

    const json& gui = answers[3]["elements"];
    ASSERT_EQ(gui.size(), 1u) << gui;
    const auto image = testsupport::ReadPng(menuShot);
    ASSERT_TRUE(image);
    const int x = gui[0]["rect"][0], y = gui[0]["rect"][1], side = gui[0]["rect"][2];
    EXPECT_EQ(side, image->width / 15);
    EXPECT_EQ(x, image->width - image->width / 12);
    // The close button is a plate with its cross, not the backdrop behind it.
    const Rgb backdrop = ToRgb({0.12f, 0.1f, 0.2f, 1});
    EXPECT_GT(Count(*image, x, y, x + side, y + side, [&](Rgb p) { return !Near(p, backdrop, 12); }),
              side * side / 2);
    EXPECT_GE(DistinctColours(*image, x, y, x + side, y + side), 2u) << "a cross on the plate";

    // The social strip shows one network's button at a time (each opening moves on), with its reward.
    // The menu picture's download fails here (the services are aimed at a closed port): its bar says so.
    int networks = 0;
    std::string progress;
    json bar;
    for (const json& e : answers[4]["elements"]) {
        const std::string name = e.value("name", "");
        for (const char* n : {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"})
            if (name == n) ++networks;
        if (name == "ProgressStatus") progress = e.value("text", "");
        if (name == "fillBar") bar = e;
    }
    EXPECT_EQ(networks, 1) << answers[4];
    EXPECT_EQ(progress, "Failed") << answers[4];
    // And its bar is drawn empty, not full.
    ASSERT_TRUE(bar.is_object()) << answers[4];
    EXPECT_EQ(bar["fill"], 0.0);
    const int left = image->width / 2 + bar["rect"][0].get<int>(),
              top = image->height / 2 - bar["rect"][1].get<int>() - bar["rect"][3].get<int>();
    const Rgb fill = ToRgb({0.3f, 0.8f, 0.4f, 1});
    EXPECT_EQ(Count(*image, left, top, left + bar["rect"][2].get<int>(), top + bar["rect"][3].get<int>(),
                    [&](Rgb p) { return Near(p, fill, 20); }),
              0);

    // The rate page with four stars lit lies over the menu: its card covers the middle of the screen.
    const auto page = testsupport::ReadPng(pageShot);
    ASSERT_TRUE(page);
    const Rgb card = ToRgb({0.18f, 0.21f, 0.34f, 1});
    const int cx = page->width / 2, cy = page->height / 2;
    EXPECT_GT(Count(*page, cx - 200, cy - 150, cx + 200, cy + 150, [&](Rgb p) { return Near(p, card, 10); }),
              20000);
    const Rgb gold = ToRgb({1, 0.85f, 0.3f, 1});
    EXPECT_GT(Count(*page, cx - 240, cy - 60, cx + 240, cy + 60, [&](Rgb p) { return Near(p, gold, 40); }),
              400)
        << "lit stars";
}
