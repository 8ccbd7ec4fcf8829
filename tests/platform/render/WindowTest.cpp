// SPDX-License-Identifier: MIT
// The app's window, end to end through the real binary. The Window* tests need a display: scripts/test.sh
// runs them under xvfb-run with JJ_XVFB_TESTS=1; elsewhere they are skipped.
#include "RenderPixels.h"
#include "kit/ScreenKit.h"
#include "platform/net/ImageDecode.h"
#include "support/ClosedPort.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/WindowRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

using nlohmann::json;
using namespace rendertest;

namespace {

namespace fs = std::filesystem;

// The window's size; named apart from the renderer test's, which a unity build may compile beside it.
constexpr int kWindowW = 540, kWindowH = 960;

// Pixels inside the shown texts' rectangles that have the text's colour: glyphs, not flat plates.
int TextPixels(const eng::ImageRGBA& img, const json& uiAnswer) {
    // Sums the ink of the texts in a "ui" answer. The picture has to be taken with no step between
    // the two, or the rectangles no longer match what was drawn.
    int total = 0;
    for (const json& e : uiAnswer["elements"]) {
        if (e["kind"] != "Text" || e["text"].get<std::string>().empty() || e["alpha"].get<float>() < 0.5f)
            continue;
        const auto& r = e["rect"];
        // A rect is left, bottom, width and height from the screen's centre with y up. The rect
        // (-100, 50, 200, 40) becomes x 170..370 and y 390..430 in pixels: its bottom edge is 480
        // - 50 = 430 and its top lies 40 higher.
        const int x0 = kWindowW / 2 + static_cast<int>(r[0].get<float>()),
                  y1 = kWindowH / 2 - static_cast<int>(r[1].get<float>());
        const int x1 = x0 + static_cast<int>(r[2].get<float>()),
                  y0 = y1 - static_cast<int>(r[3].get<float>());
        // The wider tolerance of 12 lets in glyph pixels that are slightly blended with what lies
        // behind them.
        const Rgb ink = ToRgb({e["color"][0], e["color"][1], e["color"][2], 1});
        const int inked = Count(img, x0, y0, x1, y1, [&](Rgb p) { return Near(p, ink, 12); });
        const int area = std::max(1, (x1 - x0) * (y1 - y0));
        if (inked < area * 0.9) total += inked; // a text over its own colour would fill its box
    }
    return total;
}

// Pixels with the colour of some shown shape under the stage's light (its colour times a shade).
int ShapePixels(const eng::ImageRGBA& img, const json& shapes, int y0, int y1) {
    // The solids of the stage, platforms and characters, each colour once; the sky's far pieces (flat
    // discs, thin stars) aside.
    std::vector<eng::Color> colours;
    for (const json& s : shapes["all"]) {
        const bool solid =
            (s["shape"] == "Box" || s["shape"] == "Bottle") && s["size"][2].get<float>() >= 0.3f;
        // Alpha is set to 1 for every shape, so the search below finds a repeated colour by its
        // red, green and blue alone.
        const eng::Color c{s["color"][0], s["color"][1], s["color"][2], 1};
        if (s["visible"].get<bool>() && solid &&
            std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    }
    // Tries each colour at shades from 0.5 to 1 in steps of 0.01. A step moves a full channel by
    // 2.55, so the nearest tried shade is within about 1.3 and a tolerance of 2 leaves no gaps.
    // The limit 1.001 keeps the last step, full brightness, from being lost to float rounding.
    return Count(img, 0, y0, kWindowW, y1, [&](Rgb p) {
        for (const eng::Color& c : colours)
            for (float shade = 0.5f; shade <= 1.001f; shade += 0.01f)
                if (Near(p, ToRgb({c.r * shade, c.g * shade, c.b * shade, 1}), 2)) return true;
        return false;
    });
}

} // namespace

TEST(DriveScreenshotCommand, WithoutAWindowItAnswersHowToGetOne) {
    int status = 0;
    testsupport::TempDir dir{"window"};
    const auto answers =
        testsupport::RunDrive({"drive", "--data-dir", dir.path().string()},
                              {{{"cmd", "start"}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "a.png").string()}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "a.jpg").string()}},
                               {{"cmd", "screenshot"}}},
                              status);
    EXPECT_EQ(status, 0);
    // Answers come one per command in the same order, so the indices below are positions in the
    // list above. The count is asserted first to keep them in range.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0]["ok"].get<bool>());
    EXPECT_FALSE(answers[1]["ok"].get<bool>());
    // The three errors differ by cause: no window names the option that opens one, a .jpg path
    // names the ending that is wanted, and a missing path names the field. The exit status stays
    // 0, as a refused command does not end the run.
    EXPECT_NE(answers[1]["error"].get<std::string>().find("drive --window"), std::string::npos) << answers[1];
    EXPECT_NE(answers[2]["error"].get<std::string>().find(".png"), std::string::npos) << answers[2];
    EXPECT_NE(answers[3]["error"].get<std::string>().find("\"path\""), std::string::npos) << answers[3];
    EXPECT_FALSE(fs::exists(dir.path() / "a.png"));
}

TEST(DriveScreenshotCommand, AskingForAWindowWithoutADisplayFailsAtOnce) {
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, since the pointer from getenv may not stay valid once the
    // environment changes. Afterwards the pointer serves only to tell a variable that was unset
    // from one that was set.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    int status = 0;
    const auto answers = testsupport::RunDrive({"drive", "--window"}, {{{"cmd", "start"}}}, status);
    // Put back before the checks, because the tests that follow in this process look for a display
    // too. A variable that was not set before stays unset.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(answers.empty()) << "no command is answered";
}

TEST(WindowScreenshots, TheLoadingScreenAndTheMenuShowTheirTexts) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    // No app-open advert after the loading screen: the menu itself is what this test looks at.
    const auto answers =
        testsupport::RunDrive({"drive", "--window", "--data-dir", dir.path().string()},
                              {{{"cmd", "ads"}, {"format", "app_open"}, {"fill", false}},
                               {{"cmd", "start"}},
                               {{"cmd", "step"}, {"frames", 5}},
                               {{"cmd", "ui"}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "loading.png").string()}},
                               {{"cmd", "advance"}, {"seconds", 11}},
                               {{"cmd", "scene"}},
                               {{"cmd", "ui"}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "menu.png").string()}}},
                              status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.size(), 9u);
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    EXPECT_EQ(answers[4]["width"], kWindowW);
    EXPECT_EQ(answers[4]["height"], kWindowH);
    EXPECT_EQ(answers[6]["name"], "Menu");
    // The number is the index of the "ui" answer taken right before that screenshot: 3 for the
    // loading screen, 7 for the menu. Adding a command to the list moves both.
    for (auto [file, ui] : {std::pair{"loading.png", 3}, std::pair{"menu.png", 7}}) {
        SCOPED_TRACE(file);
        auto img = testsupport::ReadPng(dir.path() / file);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width, kWindowW);
        ASSERT_EQ(img->height, kWindowH);
        // A blank or cleared window has one colour or a few. The text count after it then ties the
        // picture to what the UI says is shown.
        EXPECT_GT(DistinctColours(*img, 0, 0, kWindowW, kWindowH), 16u) << "not a blank frame";
        EXPECT_GT(TextPixels(*img, answers[static_cast<size_t>(ui)]), 150) << "the shown texts are drawn";
    }
}

TEST(WindowScreenshots, TheConsentFormIsDrawnOverTheAppUntilItIsAnswered) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    const auto answers =
        testsupport::RunDrive({"drive", "--window", "--data-dir", dir.path().string()},
                              {{{"cmd", "consent"}, {"required", true}},
                               {{"cmd", "start"}},
                               {{"cmd", "step"}, {"frames", 10}},
                               {{"cmd", "consent"}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "form.png").string()}},
                               {{"cmd", "consent"}, {"answer", true}},
                               {{"cmd", "step"}, {"frames", 2}},
                               {{"cmd", "screenshot"}, {"path", (dir.path() / "after.png").string()}}},
                              status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.size(), 8u);
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    // Sent without an answer, "consent" reports the state, here with a form on the screen. Sent
    // with one, it closes the form at once: its own reply already has none.
    ASSERT_TRUE(answers[3]["formOnScreen"].is_object()) << answers[3];
    EXPECT_TRUE(answers[5]["formOnScreen"].is_null()) << answers[5];
    auto form = testsupport::ReadPng(dir.path() / "form.png");
    auto after = testsupport::ReadPng(dir.path() / "after.png");
    ASSERT_TRUE(form && after);
    // The loading screen has no white: the form's card is, with its dark title and text and its blue
    // button, in the middle of the screen.
    auto white = [](Rgb p) { return Near(p, {255, 255, 255}, 2); };
    // The region is the middle of the window, x 135..405 and y 360..600, which is 64800 pixels.
    // The limit of 540 * 960 / 16 = 32400 asks for half of it to be white.
    EXPECT_GT(Count(*form, kWindowW / 4, kWindowH * 3 / 8, kWindowW * 3 / 4, kWindowH * 5 / 8, white),
              kWindowW * kWindowH / 16);
    EXPECT_GT(Count(*form, kWindowW / 4, kWindowH * 3 / 8, kWindowW * 3 / 4, kWindowH * 5 / 8,
                    [](Rgb p) { return p.r < 60 && p.g < 60 && p.b < 60; }),
              1000)
        << "the text on the card";
    // Searched over the full width and the middle half of the height, since the button need not
    // lie within the central region used for the card.
    EXPECT_GT(Count(*form, 0, kWindowH / 4, kWindowW, kWindowH * 3 / 4,
                    [](Rgb p) { return p.b > 200 && p.r < 80; }),
              5000)
        << "the Consent button";
    // The same region as before, where more than 32400 pixels were white; a small remainder under
    // 100 is allowed for white details of the app itself.
    EXPECT_LT(Count(*after, kWindowW / 4, kWindowH * 3 / 8, kWindowW * 3 / 4, kWindowH * 5 / 8, white), 100)
        << "answered, it is gone";
}

TEST(WindowScreenshots, TheGameShowsItsStageAndUiAndASwipeMovesIt) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    const auto answers = testsupport::RunDrive(
        {"drive", "--window", "--data-dir", dir.path().string()},
        {{{"cmd", "start"}, {"scene", "Game"}},
         {{"cmd", "step"}, {"frames", 30}},
         {{"cmd", "ui"}},
         {{"cmd", "inspect"}, {"component", "ShapeRenderer"}, {"all", true}},
         {{"cmd", "screenshot"}, {"path", (dir.path() / "before.png").string()}},
         {{"cmd", "swipe"}, {"from", {0.5, 0.2}}, {"to", {0.5, 0.62}}, {"seconds", 0.12}},
         {{"cmd", "step"}, {"frames", 30}},
         {{"cmd", "screenshot"}, {"path", (dir.path() / "flight.png").string()}}},
        status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.size(), 8u);
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    auto before = testsupport::ReadPng(dir.path() / "before.png");
    auto flight = testsupport::ReadPng(dir.path() / "flight.png");
    ASSERT_TRUE(before && flight);
    EXPECT_GT(DistinctColours(*before, 0, 0, kWindowW, kWindowH), 16u);
    EXPECT_GT(TextPixels(*before, answers[2]), 100) << "the score and hint texts";
    // The platforms and the character in the middle of the screen, flat-shaded in their colours.
    EXPECT_GT(ShapePixels(*before, answers[3], kWindowH / 4, kWindowH * 7 / 8), 2000);
    EXPECT_GT(DistinctColours(*before, 0, kWindowH / 4, kWindowW, kWindowH * 7 / 8), 6u);
    // Count passes a colour without its place, so the lambda counts calls and works the place out:
    // call 541 is x 1, y 1. This depends on Count going row by row from the top left over the full
    // width, and on both pictures being 540 x 960.
    const int changed = Count(*flight, 0, 0, kWindowW, kWindowH, [&, i = 0](Rgb p) mutable {
        const int x = i % kWindowW, y = i / kWindowW;
        ++i;
        return !Near(p, At(*before, x, y), 4);
    });
    EXPECT_GT(changed, 1000) << "the character left its platform";
}

TEST(WindowApp, RunsItsFramesInAWindowAndExits) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    // Runs the program without the "drive" command, so the frame limit is what ends it. The checks
    // are a status of 0 and output that does not mention the headless run.
    const std::string out = testsupport::RunProgram(
        JJ_APP_BINARY, testsupport::WithClosedServices({"--frames", "90", "--data-dir", dir.path().string()}),
        "", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("headless run"), std::string::npos)
        << "the window ran, not the headless demo: " << out;
}

namespace {

// The screens one after another, with the UI tree of each: loading, menu, coins panel, exit panel,
// the game, the second chance and the results screen (with its banner).
std::vector<json> WalkTheScreens(const fs::path& dir) {
    // CheckTheWalk finds the answers by position, so a command added or removed here shifts its
    // indices and its total of 30. The "window" command has to stay last, as the short-display
    // test reads it from the end.
    const json ui{{"cmd", "ui"}};
    // A swipe of 0.06 of the screen's height, against 0.42 in the flight test above: too short to
    // reach the next platform, which brings up the second-chance screen.
    const json miss{{"cmd", "swipe"}, {"from", {0.5, 0.3}}, {"to", {0.5, 0.36}}, {"seconds", 0.1}};
    // App-open and interstitial adverts are left unfilled, since a full-screen advert would cover
    // the screens to be checked. Banners are not switched off, because the results screen is
    // expected to show one.
    return {{{"cmd", "ads"}, {"format", "app_open"}, {"fill", false}},
            {{"cmd", "ads"}, {"format", "interstitial"}, {"fill", false}},
            {{"cmd", "start"}},
            {{"cmd", "advance"}, {"seconds", 3}},
            ui,
            {{"cmd", "advance"}, {"seconds", 8}},
            ui,
            {{"cmd", "prefs"}, {"set", "TotalCoins"}, {"int", 1234567}},
            {{"cmd", "step"}, {"frames", 2}},
            ui,
            {{"cmd", "click"}, {"button", "store"}},
            {{"cmd", "advance"}, {"seconds", 1}},
            ui,
            {{"cmd", "key"}, {"key", "back"}},
            {{"cmd", "advance"}, {"seconds", 1}},
            {{"cmd", "key"}, {"key", "back"}},
            {{"cmd", "advance"}, {"seconds", 0.5}},
            ui,
            {{"cmd", "click"}, {"button", "no"}},
            {{"cmd", "click"}, {"button", "Play"}},
            {{"cmd", "advance"}, {"seconds", 1.5}},
            ui,
            miss,
            {{"cmd", "advance"}, {"seconds", 3}},
            ui,
            {{"cmd", "click"}, {"button", "saveclose1"}},
            {{"cmd", "advance"}, {"seconds", 2}},
            ui,
            {{"cmd", "screenshot"}, {"path", (dir / "results.png").string()}},
            {{"cmd", "window"}}};
}

void CheckTheWalk(const std::vector<json>& answers) {
    const std::vector<std::pair<size_t, const char*>> screens{
        {4, "loading"},     {6, "menu"},  {9, "menu with a long tally"}, {12, "coins panel"},
        {17, "exit panel"}, {21, "game"}, {24, "second chance"},         {27, "results"}};
    // A fatal assertion in a helper returns from the helper alone, not from the test that called
    // it. A caller that goes on to index the answers has to check the count again.
    ASSERT_EQ(answers.size(), 30u);
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    for (auto [at, name] : screens)
        testsupport::CheckLayout(answers[at], name, at != 4);
    EXPECT_FALSE(answers[27]["banners"].empty()) << "the results screen shows its banner";
    // No more-games strip here (its pictures come from the server, which is closed): the results screen's
    // own content reaches down into the strip's band, so the screen does not end in a bare lower part.
    float lowest = 0;
    // rect[1] is an element's bottom edge with y up from the screen's centre, so the smallest
    // value is the lowest point reached. Elements with an empty kind are passed over, as they
    // would stretch the result without showing anything.
    for (const json& e : answers[27]["elements"])
        if (e["kind"] != "" && e["path"].get<std::string>().find("/ResultsColumn/") != std::string::npos)
            lowest = std::min(lowest, e["rect"][1].get<float>());
    EXPECT_LT(lowest, kit::kStripBandTop) << "the results screen stops short of the empty band";
}

} // namespace

TEST(WindowLayout, EveryScreenKeepsItsTextsInsideAndItsButtonsClearAt540x960) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    const auto answers = testsupport::RunDrive({"drive", "--window", "--data-dir", dir.path().string()},
                                               WalkTheScreens(dir.path()), status);
    EXPECT_EQ(status, 0);
    CheckTheWalk(answers);
}

TEST(WindowLayout, OnAShortDisplayTheWindowFitsItsUsableAreaAndTheLayoutHolds) {
    JJ_SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir{"window"};
    int status = 0;
    // A display of its own, 768 pixels high, as a laptop's.
    std::string input;
    // The same commands as in the test above, written as one JSON object per line for the
    // program's standard input.
    for (const json& c : WalkTheScreens(dir.path()))
        input += c.dump() + "\n";
    // Starts a second virtual display for this run: -a picks a free display number and -s hands
    // the screen size to the server. The usual window of 960 pixels cannot fit into 768, so it has
    // to shrink.
    const std::string out = testsupport::RunProgram(
        "/usr/bin/xvfb-run",
        testsupport::WithClosedServices({"-a", "-s", "-screen 0 1366x768x24", JJ_APP_BINARY, "drive",
                                         "--window", "--data-dir", dir.path().string()}),
        input, status);
    EXPECT_EQ(status, 0);
    std::vector<json> answers;
    std::istringstream lines(out);
    // With exceptions off, a line that is not JSON becomes a discarded value instead of throwing.
    // It still counts as an answer, so stray output shows up as a wrong total.
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line, nullptr, false));
    CheckTheWalk(answers);
    // Repeated here because the assertion inside CheckTheWalk does not stop this test, and back()
    // and answers[27] need the full list.
    ASSERT_EQ(answers.size(), 30u);
    const json& window = answers.back();
    const json& usable = window["usable"];
    EXPECT_GE(window["y"].get<int>(), usable[1].get<int>()) << window;
    // usable is x, y, width and height with y down, so the window's bottom edge may not pass
    // usable[1] + usable[3].
    EXPECT_LE(window["y"].get<int>() + window["height"].get<int>(),
              usable[1].get<int>() + usable[3].get<int>())
        << window;
    EXPECT_GE(window["x"].get<int>(), usable[0].get<int>()) << window;
    // The window keeps its 9:16 shape when it shrinks: 768 high would be 432 wide, a ratio of
    // 0.5625. The tolerance covers rounding to whole pixels.
    EXPECT_NEAR(window["width"].get<double>() / window["height"].get<double>(), 9.0 / 16, 0.01) << window;
    EXPECT_EQ(answers[27]["screen"][1], window["height"]) << "the UI is laid out for the window it has";
}
