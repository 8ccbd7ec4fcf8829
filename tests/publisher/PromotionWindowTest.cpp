// SPDX-License-Identifier: MIT
// The publisher's pieces of screen in a real window, fed by the reference server: the more-games strip on
// the menu and the results screen, the toast, the big advert in both orientations and the share sheet,
// checked in screenshots against the pictures the server sends; and the share rewards decided by the
// window's real focus changes (another X client, xmessage, takes the focus as another app would). Needs a
// display: scripts/test.sh runs the Window* tests under xvfb-run with JJ_XVFB_TESTS=1; skipped elsewhere.
// With JJ_KEEP_SHOTS=DIR the screenshots are copied there.
#include "platform/net/ImageDecode.h"
#include "platform/render/RenderPixels.h"
#include "publisher/PublisherFixture.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"
#include "support/ScreenLayout.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

using nlohmann::json;
using namespace rendertest;

namespace {

namespace fs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXmessage = "/usr/bin/xmessage";

bool HaveDisplay() {
    const char* v = std::getenv("JJ_XVFB_TESTS");
    return v && std::string(v) == "1";
}

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!HaveDisplay())                                                                                      \
    GTEST_SKIP() << "needs a display: set JJ_XVFB_TESTS=1 under xvfb-run (scripts/test.sh does)"

eng::ImageRGBA Decode(const std::string& bytes, const std::string& what) {
    auto image = eng::DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_TRUE(testsupport::Succeeded(image)) << what;
    return std::move(image).value_or(eng::ImageRGBA{});
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The mean colour of the middle half (each way) of a region.
Mean MiddleMean(const eng::ImageRGBA& img, double x0, double y0, double x1, double y1) {
    const double w = x1 - x0, h = y1 - y0;
    const int ax = static_cast<int>(x0 + w / 4), ay = static_cast<int>(y0 + h / 4);
    const int bx = static_cast<int>(x1 - w / 4), by = static_cast<int>(y1 - h / 4);
    Mean m;
    int n = 0;
    for (int y = std::max(0, ay); y < std::min(img.height, by); ++y)
        for (int x = std::max(0, ax); x < std::min(img.width, bx); ++x) {
            const Rgb p = At(img, x, y);
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
            ++n;
        }
    if (n > 0) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

::testing::AssertionResult SameColour(Mean a, Mean b, double tolerance) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
        std::abs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << ") is not (" << b.r
                                         << "," << b.g << "," << b.b << ")";
}

// A UI element's rectangle ([left, bottom, width, height] in canvas units, y up from the screen's
// centre) in screenshot pixels: x0, y0 top-left, x1, y1 bottom-right.
struct PixelRect {
    double x0, y0, x1, y1;
};
PixelRect ToPixels(const json& ui, const json& rect) {
    const double sw = ui["screen"][0], sh = ui["screen"][1];
    const double scale = std::min(sw / 540, sh / 960);
    const double left = rect[0], bottom = rect[1], w = rect[2], h = rect[3];
    return {sw / 2 + left * scale, sh / 2 - (bottom + h) * scale, sw / 2 + (left + w) * scale,
            sh / 2 - bottom * scale};
}

// The part of `r` a picture of that aspect fills when it keeps its aspect, centred.
PixelRect Fitted(PixelRect r, const eng::ImageRGBA& picture) {
    const double aspect = static_cast<double>(picture.width) / picture.height;
    const double w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w / h > aspect) {
        const double fw = h * aspect;
        return {r.x0 + (w - fw) / 2, r.y0, r.x0 + (w + fw) / 2, r.y1};
    }
    const double fh = w / aspect;
    return {r.x0, r.y0 + (h - fh) / 2, r.x1, r.y0 + (h + fh) / 2};
}

std::vector<json> Named(const json& ui, const std::string& name) {
    std::vector<json> out;
    for (const json& e : ui["elements"])
        if (e["name"] == name) out.push_back(e);
    return out;
}

json Only(const json& ui, const std::string& name) {
    const auto all = Named(ui, name);
    EXPECT_EQ(all.size(), 1u) << name;
    return all.empty() ? json::object() : all.front();
}

int CountIn(const eng::ImageRGBA& img, PixelRect r, const std::function<bool(Rgb)>& matches) {
    return Count(img, static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1),
                 static_cast<int>(r.y1), matches);
}

double Area(PixelRect r) {
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// The app in a window on the display (joltjar drive --window), aimed at the reference server in this
// process, spoken to one command at a time.
class WindowSession {
public:
    WindowSession()
        : app_(JJ_APP_BINARY, testsupport::WithClosedServices(
                                  {"drive", "--window", "--data-dir", (dir_.path() / "data").string()})) {}
    ~WindowSession() { EXPECT_EQ(app_.Finish(), 0); }

    json Send(const json& command) {
        const std::string line = app_.Exchange(command.dump());
        json answer = json::parse(line, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << line;
        return answer;
    }

    // The installation aimed at the server, no full-screen adverts over the screens, then the start and
    // the loading screen until every picture of the strip has arrived, and on to the menu.
    void StartOnTheMenu() {
        ASSERT_TRUE(server.started);
        const std::string base = server.BaseUrl();
        Send({{"cmd", "config"},
              {"set",
               {{"gameSettingsLink", base + "/vexo/mobile/"},
                {"imglink", base + "/mobilegames/datagames/imgads/"},
                {"remoteConfigUrl", base}}}});
        Send({{"cmd", "ads"}, {"format", "app_open"}, {"fill", false}});
        Send({{"cmd", "ads"}, {"format", "interstitial"}, {"fill", false}});
        Send({{"cmd", "start"}});
        ASSERT_TRUE(Until([&] {
            Send({{"cmd", "step"}});
            const json ads = Send({{"cmd", "inspect"}, {"component", "VexoInHouseAds"}})["fields"];
            if (ads["moregamesAdData"].empty() || ads["bigAdData"]["sprite"].is_null() ||
                ads["bigAdDataPortrait"]["sprite"].is_null())
                return false;
            for (const json& entry : ads["moregamesAdData"])
                if (entry["sprite"].is_null()) return false;
            return true;
        })) << "the pictures did not arrive";
        Send({{"cmd", "advance"}, {"seconds", 11}});
        ASSERT_EQ(Send({{"cmd", "scene"}})["name"], "Menu");
    }

    eng::ImageRGBA Shot(const std::string& name) {
        const fs::path path = dir_.path() / (name + ".png");
        Send({{"cmd", "screenshot"}, {"path", path.string()}});
        if (const char* keep = std::getenv("JJ_KEEP_SHOTS"))
            fs::copy_file(path, fs::path(keep) / ("promotion-" + name + ".png"),
                          fs::copy_options::overwrite_existing);
        std::ifstream in(path, std::ios::binary);
        return Decode(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                      path.string());
    }

    // The picture the server sends under `sprite` ("moregames/com.x", "bigadportrait/com.y").
    eng::ImageRGBA Picture(const std::string& sprite) {
        httplib::Client client("127.0.0.1", server.server->Port());
        auto res = client.Get("/mobilegames/datagames/imgads/" + sprite + ".jpg");
        EXPECT_TRUE(res && res->status == 200) << sprite;
        return res ? Decode(res->body, sprite) : eng::ImageRGBA{};
    }

    // Repeats `done` until it holds: the X server and the loopback server answer in their own time.
    template <class F> static bool Until(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
            if (done()) return true;
        return false;
    }

    pubtest::DemoServer server;

private:
    testsupport::TempDir dir_;
    testsupport::ChildSession app_;
};

// Every icon of the strip shows the picture the server has for its game, and there is one icon per
// game of the demo row.
void CheckStrip(WindowSession& s, const json& ui, const eng::ImageRGBA& shot, const char* where) {
    SCOPED_TRACE(where);
    const auto icons = Named(ui, "MoreGamesIconPicture");
    ASSERT_EQ(icons.size(), 3u) << "one icon for each game of the demo row";
    const PixelRect strip = ToPixels(ui, Only(ui, "MoreGamesStrip")["rect"]);
    for (const json& icon : icons) {
        const std::string sprite = icon["sprite"];
        ASSERT_EQ(sprite.rfind("moregames/", 0), 0u) << icon;
        const eng::ImageRGBA picture = s.Picture(sprite);
        const PixelRect r = Fitted(ToPixels(ui, icon["rect"]), picture);
        EXPECT_GE(r.x0, strip.x0);
        EXPECT_LE(r.x1, strip.x1);
        EXPECT_TRUE(SameColour(MiddleMean(shot, r.x0, r.y0, r.x1, r.y1),
                               MiddleMean(picture, 0, 0, picture.width, picture.height), 14))
            << sprite << " drawn in its icon";
    }
}

// Pixels of the colour of a text's glyphs.
int Ink(const eng::ImageRGBA& shot, PixelRect r, Rgb ink) {
    return CountIn(shot, r, [&](Rgb p) { return Near(p, ink, 30); });
}

// A button plate in `colour` (its art adds a lighter highlight and a shadow).
int PlatePixels(const eng::ImageRGBA& shot, PixelRect r, eng::Color colour) {
    const Rgb c = rendertest::ToRgb(colour);
    return CountIn(shot, r, [&](Rgb p) { return Near(p, c, 40); });
}

const eng::Color kDownloadGreen{0.18f, 0.72f, 0.36f, 1};

// The big advert over the menu: the picture of the orientation in its frame, the green DOWNLOAD button,
// the screen around the card dimmed.
void CheckBigAdvert(WindowSession& s, const json& ui, const eng::ImageRGBA& shot, const eng::ImageRGBA& under,
                    const std::string& variant, const std::string& folder) {
    SCOPED_TRACE(variant);
    const json pic = Only(ui, "BigAd" + variant + "Picture");
    ASSERT_EQ(pic["sprite"].get<std::string>().rfind(folder + "/", 0), 0u) << pic;
    const eng::ImageRGBA picture = s.Picture(pic["sprite"]);
    const PixelRect r = Fitted(ToPixels(ui, pic["rect"]), picture);
    EXPECT_TRUE(SameColour(MiddleMean(shot, r.x0, r.y0, r.x1, r.y1),
                           MiddleMean(picture, 0, 0, picture.width, picture.height), 14))
        << "the promoted game's picture";
    const PixelRect download = ToPixels(ui, Only(ui, "btnDownload" + variant)["rect"]);
    EXPECT_GT(PlatePixels(shot, download, kDownloadGreen), Area(download) * 0.5) << "the green button";
    EXPECT_GT(Ink(shot, download, {255, 255, 255}), 150) << "its DOWNLOAD label";
    // A corner of the screen, outside the card: the menu under a dark veil.
    const Mean veiled = MiddleMean(shot, 0, 0, 24, 24), clear = MiddleMean(under, 0, 0, 24, 24);
    EXPECT_TRUE(SameColour(veiled, {clear.r * 0.28, clear.g * 0.28, clear.b * 0.28}, 4));
}

} // namespace

TEST(WindowPromotion, TheStripOnTheMenuAndTheResultsScreenShowsThePicturesTheServerSent) {
    SKIP_WITHOUT_DISPLAY();
    WindowSession s;
    s.StartOnTheMenu();
    const json menu = s.Send({{"cmd", "ui"}});
    CheckStrip(s, menu, s.Shot("menu"), "menu");
    testsupport::CheckLayout(menu, "menu with the strip");

    // A run that ends at once: the jar falls short of the first platform and the second chance is declined.
    s.Send({{"cmd", "click"}, {"button", "Play"}});
    s.Send({{"cmd", "advance"}, {"seconds", 1.5}});
    s.Send({{"cmd", "swipe"}, {"from", {0.5, 0.3}}, {"to", {0.5, 0.36}}, {"seconds", 0.1}});
    s.Send({{"cmd", "advance"}, {"seconds", 3}});
    s.Send({{"cmd", "click"}, {"button", "saveclose1"}});
    s.Send({{"cmd", "advance"}, {"seconds", 2}});
    ASSERT_EQ(s.Send({{"cmd", "scene"}})["name"], "LevelComplete");
    const json results = s.Send({{"cmd", "ui"}});
    CheckStrip(s, results, s.Shot("results"), "results");
    // The results screen's content keeps clear of the strip's band while the strip shows.
    testsupport::CheckLayout(results, "results with the strip");
}

TEST(WindowPromotion, TheToastTheBigAdvertInBothOrientationsAndTheShareSheetAreDrawn) {
    SKIP_WITHOUT_DISPLAY();
    WindowSession s;
    s.StartOnTheMenu();
    const eng::ImageRGBA menu = s.Shot("menu");

    // The toast: a dark pill with its line in white over the menu, gone 2 s later.
    s.Send({{"cmd", "call"},
            {"component", "VexoBridge"},
            {"method", "ToastMessage"},
            {"args", {"Successfully Rewarded 25 Coins"}}});
    s.Send({{"cmd", "step"}});
    const json toastUi = s.Send({{"cmd", "ui"}});
    const eng::ImageRGBA toast = s.Shot("toast");
    EXPECT_EQ(Only(toastUi, "textToastMsg")["text"], "Successfully Rewarded 25 Coins");
    const PixelRect pill = ToPixels(toastUi, Only(toastUi, "ToastMsg")["rect"]);
    const Rgb pillInk = rendertest::ToRgb({0.08f, 0.08f, 0.1f, 1});
    int veiled = 0, glyphs = 0;
    for (int y = static_cast<int>(pill.y0) + 8; y < static_cast<int>(pill.y1) - 8; ++y)
        for (int x = static_cast<int>(pill.x0) + 40; x < static_cast<int>(pill.x1) - 40; ++x) {
            const Rgb under = At(menu, x, y), p = At(toast, x, y);
            const Rgb blended{static_cast<int>(pillInk.r * 0.88 + under.r * 0.12),
                              static_cast<int>(pillInk.g * 0.88 + under.g * 0.12),
                              static_cast<int>(pillInk.b * 0.88 + under.b * 0.12)};
            veiled += Near(p, blended, 4);
            glyphs += Near(p, {255, 255, 255}, 30);
        }
    EXPECT_GT(veiled, Area(pill) * 0.5) << "the pill lies over the menu";
    EXPECT_GT(glyphs, 300) << "its line is written on it";
    s.Send({{"cmd", "advance"}, {"seconds", 2.1}});
    const eng::ImageRGBA after = s.Shot("toast-gone");
    int back = 0;
    for (int y = static_cast<int>(pill.y0); y < static_cast<int>(pill.y1); ++y)
        for (int x = static_cast<int>(pill.x0); x < static_cast<int>(pill.x1); ++x)
            back += Near(At(after, x, y), At(menu, x, y), 2);
    EXPECT_GT(back, Area(pill) * 0.98) << "the toast has gone 2 s after it came";

    // The big advert in portrait, over the menu; closed by its X.
    s.Send({{"cmd", "call"}, {"component", "VexoBridge"}, {"method", "ShowBigAd"}});
    s.Send({{"cmd", "step"}});
    const json portraitUi = s.Send({{"cmd", "ui"}});
    CheckBigAdvert(s, portraitUi, s.Shot("bigad-portrait"), menu, "Portrait", "bigadportrait");
    EXPECT_TRUE(Named(portraitUi, "BigAdLandscapePicture").empty()) << "only the portrait card is shown";
    s.Send({{"cmd", "click"}, {"button", "btnCloseBigAdPortrait"}});

    // The share sheet: a card at the bottom with the app's name and the text, over a dimmed menu.
    s.Send({{"cmd", "click"}, {"button", "share"}});
    s.Send({{"cmd", "step"}, {"frames", 2}});
    const json shares = s.Send({{"cmd", "shares"}})["shares"];
    ASSERT_EQ(shares.size(), 1u);
    const json shareUi = s.Send({{"cmd", "ui"}});
    const eng::ImageRGBA sheet = s.Shot("share-sheet");
    EXPECT_EQ(Only(shareUi, "shareSubject")["text"], shares[0]["subject"]);
    EXPECT_EQ(Only(shareUi, "shareText")["text"], shares[0]["text"]);
    EXPECT_EQ(shares[0]["subject"], "Jolt Jar Dare");
    const PixelRect card = ToPixels(shareUi, Only(shareUi, "shareCard")["rect"]);
    EXPECT_GT(CountIn(sheet, card,
                      [](Rgb p) {
                          return Near(p, rendertest::ToRgb({0.98f, 0.98f, 0.99f, 1}), 6);
                      }),
              Area(card) * 0.5)
        << "the light card";
    EXPECT_GT(Ink(sheet, ToPixels(shareUi, Only(shareUi, "shareSubject")["rect"]),
                  rendertest::ToRgb({0.1f, 0.1f, 0.12f, 1})),
              150)
        << "the subject is written";
    EXPECT_GT(Ink(sheet, ToPixels(shareUi, Only(shareUi, "shareText")["rect"]),
                  rendertest::ToRgb({0.3f, 0.31f, 0.35f, 1})),
              300)
        << "the text is written";
    s.Send({{"cmd", "click"}, {"button", "shareWhatsApp"}});

    // Landscape: the window turns, the UI is laid out for it and the big advert takes its wide card.
    s.Send({{"cmd", "orientation"}, {"value", "landscape"}});
    const json window = s.Send({{"cmd", "window"}});
    EXPECT_EQ(window["width"], 960);
    EXPECT_EQ(window["height"], 540);
    s.Send({{"cmd", "step"}});
    const eng::ImageRGBA wideMenu = s.Shot("menu-landscape");
    EXPECT_EQ(wideMenu.width, 960);
    EXPECT_EQ(wideMenu.height, 540);
    s.Send({{"cmd", "call"}, {"component", "VexoBridge"}, {"method", "ShowBigAd"}});
    s.Send({{"cmd", "step"}});
    const json landscapeUi = s.Send({{"cmd", "ui"}});
    EXPECT_EQ(landscapeUi["screen"], json({960, 540}));
    CheckBigAdvert(s, landscapeUi, s.Shot("bigad-landscape"), wideMenu, "Landscape", "bigadlandscape");
    EXPECT_TRUE(Named(landscapeUi, "BigAdPortraitPicture").empty()) << "only the landscape card is shown";
    s.Send({{"cmd", "click"}, {"button", "btnCloseBigAdLandscape"}});
    s.Send({{"cmd", "orientation"}, {"value", "portrait"}});
    const json upright = s.Send({{"cmd", "window"}});
    EXPECT_EQ(upright["width"], 540);
    EXPECT_EQ(upright["height"], 960);
}

namespace {

// Another app on the display: a small xmessage window that xdotool gives the focus to, as a person
// switching to WhatsApp or the channel page would.
class OtherApp {
public:
    OtherApp() {
        pid_ = fork();
        if (pid_ == 0) {
            freopen("/dev/null", "w", stderr); // its font warnings
            execl(kXmessage, kXmessage, "-geometry", "240x80+0+0", "-title", "jj other app", "WhatsApp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        const std::string ids =
            testsupport::RunProgram(kXdotool, {"search", "--sync", "--name", "jj other app"}, "", status);
        window = ids.substr(0, ids.find('\n'));
    }
    ~OtherApp() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string window;

private:
    pid_t pid_ = -1;
};

void Focus(const std::string& window) {
    int status = 0;
    testsupport::RunProgram(kXdotool, {"windowfocus", "--sync", window}, "", status);
    EXPECT_EQ(status, 0) << "xdotool windowfocus " << window;
}

} // namespace

TEST(WindowPromotion, ShareRewardsAreDecidedWhenTheWindowGetsTheFocusBackByTheTimeAway) {
    SKIP_WITHOUT_DISPLAY();
    WindowSession s;
    s.StartOnTheMenu();
    int status = 0;
    const std::string ids =
        testsupport::RunProgram(kXdotool, {"search", "--name", "Jolt Jar Dare"}, "", status);
    const std::string game = ids.substr(0, ids.find('\n'));
    ASSERT_FALSE(game.empty()) << "xdotool finds the game's window";
    OtherApp other;
    ASSERT_FALSE(other.window.empty()) << "xdotool finds the other app's window";
    Focus(game);

    auto focusedIs = [&](bool want) {
        return WindowSession::Until([&] { return s.Send({{"cmd", "window"}})["focused"] == want; });
    };
    ASSERT_TRUE(focusedIs(true));
    auto coins = [&] { return s.Send({{"cmd", "prefs"}, {"get", "Coins"}}).value("value", 0); };

    struct Step {
        json call;         // what the player pressed before leaving
        double away;       // game seconds in the other app
        int paid;          // coins on coming back
        const char* toast; // what the toast says then ("" for no toast)
    };
    const json group = {
        {"cmd", "call"}, {"component", "VexoShare"}, {"method", "WhatsAppShare"}, {"args", {"G"}}};
    const json contact = {
        {"cmd", "call"}, {"component", "VexoShare"}, {"method", "WhatsAppShare"}, {"args", {"N"}}};
    const json subscribe = {{"cmd", "call"}, {"component", "VexoShare"}, {"method", "OnYoutubeSubscribeBy"}};
    const Step steps[] = {
        {group, 10, 25, "Successfully Rewarded 25 Coins"},
        {contact, 1, 0, "Must Share With Group, Try Again"},
        {contact, 1, 200, "Successfully Rewarded 200 Coins"},
        {subscribe, 1, 0, "Must subscribe to channel, Try Again"},
        {subscribe, 1, 1000, "You just rewarded 1,000 coins for subscribing our channel"},
        {json(), 5, 0, ""},                            // nothing pending: nothing happens
        {group, 1, 0, "Already Rewarded for sharing"}, // said at once, and nothing becomes pending
    };
    json expectedRuns = json::object(); // each reward's callback runs once, when it pays
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call.dump() + " away " + std::to_string(step.away) + " s");
        const int before = coins();
        s.Send({{"cmd", "advance"}, {"seconds", 2.5}}); // the last toast has gone
        if (!step.call.is_null()) {
            const json handed = s.Send(step.call);
            ASSERT_TRUE(handed.contains("callback")) << handed;
            expectedRuns[handed["callback"].dump()] = step.paid > 0 ? 1 : 0;
        }
        Focus(other.window);
        ASSERT_TRUE(focusedIs(false)) << "the game lost the focus";
        s.Send({{"cmd", "advance"}, {"seconds", step.away}});
        EXPECT_EQ(coins(), before) << "nothing is paid while away";
        Focus(game);
        ASSERT_TRUE(focusedIs(true)) << "the game got the focus back";
        s.Send({{"cmd", "step"}});
        EXPECT_EQ(coins(), before + step.paid);
        const json ui = s.Send({{"cmd", "ui"}});
        const auto toast = Named(ui, "textToastMsg");
        if (*step.toast) {
            ASSERT_EQ(toast.size(), 1u) << "a toast is shown";
            EXPECT_EQ(toast[0]["text"], step.toast);
        } else {
            EXPECT_TRUE(toast.empty()) << toast.front();
        }
    }
    EXPECT_EQ(s.Send({{"cmd", "callbacks"}})["runs"], expectedRuns);
    EXPECT_EQ(s.Send({{"cmd", "prefs"}, {"get", "IsWhatAppShareG"}})["value"], "true");
    EXPECT_EQ(s.Send({{"cmd", "prefs"}, {"get", "IsWhatAppShareN"}})["value"], "true");
    EXPECT_EQ(s.Send({{"cmd", "prefs"}, {"get", "IsSubscribeChannel"}})["value"], "true");
}

TEST(WindowPromotion, InTheWindowAppAStorePageOpensInTheDesktopsBrowser) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir dir;
    // A stand-in of the desktop's opener, found first on the PATH: it notes the address it is given.
    const fs::path opener = dir.path() / "xdg-open", noted = dir.path() / "opened.txt";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << noted.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);
    testsupport::ChildSession app(
        JJ_APP_BINARY, testsupport::WithClosedServices({"--scene", "Menu", "--frames", "300", "--data-dir",
                                                        (dir.path() / "data").string()}));
    setenv("PATH", path.c_str(), 1);
    int status = 0;
    const std::string ids =
        testsupport::RunProgram(kXdotool, {"search", "--sync", "--name", "Jolt Jar Dare"}, "", status);
    const std::string window = ids.substr(0, ids.find('\n'));
    ASSERT_FALSE(window.empty());
    std::string seen;
    EXPECT_TRUE(WindowSession::Until([&] {
        // The menu's rate button, pressed with the X server's pointer (again, until the menu is up).
        testsupport::RunProgram(kXdotool, {"mousemove", "--window", window, "465", "575", "click", "1"}, "",
                                status);
        std::ifstream in(noted);
        std::getline(in, seen);
        return !seen.empty();
    }));
    EXPECT_EQ(seen, "https://play.google.com/store/apps/details?id=com.vexogames.joltjardare");
    EXPECT_EQ(app.Finish(), 0);
}
