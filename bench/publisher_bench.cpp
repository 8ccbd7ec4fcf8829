// SPDX-License-Identifier: MIT
// The publisher services against the reference server on loopback: wall time and frames from the app's
// start to a more-games strip holding every picture the settings row names (settings fetch, the picture
// downloads, decoding, the strip built on the menu), beside a bare client fetching and decoding the same
// pictures one after another in the same run; and the memory the downloaded pictures hold. Median of 5.
#include "app/App.h"
#include "app/Drive.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/net/ImageDecode.h"
#include "publisher/VexoInHouseAds.h"
#include "publisher/VexoMoreGames.h"
#include "server/PublisherServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// Odd, so the median is a run that was really measured: after sorting, 5 / 2 = 2 picks the third
// value.
constexpr int kRuns = 5;

// One pass of the app. The time and the frame count stop at the full strip or at the 20 s limit;
// the picture figures are taken after the clock has stopped.
struct Run {
    double ms = 0;
    int frames = 0;
    size_t pictureBytes = 0;
    size_t pictures = 0;
};

// Looks through the whole world on each call, since the strip may not exist yet; with none found
// the answer is false.
bool StripFull(eng::World& w) {
    for (auto* strip : w.FindComponents<VexoMoreGames>())
        if (strip->IconCount() == 3) return true;
    return false;
}

// Steps the app's frames by hand through two waits: first for the pictures, then for the strip.
// Both measure their 20 s from the same start, so if the pictures take 15 s the strip has 5 s
// left.
Run RunApp(const std::string& base) {
    // The clock reading in the name gives each run its own data folder, so no run starts from what
    // an earlier one stored.
    auto dir = std::filesystem::temp_directory_path() /
               ("jj-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    app::AppOptions opts;
    opts.dataDir = dir;
    app::App a(opts);
    app::Drive drive(a);
    // Has to come before Start, so that the addresses already point at the local server when the
    // app comes up.
    drive.Handle({{"cmd", "config"},
                  {"set",
                   {{"gameSettingsLink", base + "/vexo/mobile/"},
                    {"imglink", base + "/mobilegames/datagames/imgads/"},
                    {"remoteConfigUrl", base}}}});
    Run run;
    const auto start = Clock::now();
    if (eng::Result<void> started = a.Start(std::string("Menu")); !started) {
        std::fprintf(stderr, "publisher_bench: %s\n", started.error().message.c_str());
        std::exit(1);
    }
    eng::World& w = a.world();
    VexoInHouseAds* ads = VexoInHouseAds::instance(w).Get();
    // Six pictures in all: three in the list and three single ones. The size is checked first
    // because the loop alone would pass an empty list.
    auto ready = [&] {
        if (ads->moregamesAdData.size() != 3) return false;
        for (const auto& e : ads->moregamesAdData)
            if (!e->sprite) return false;
        return ads->bigAdData->sprite && ads->bigAdDataPortrait->sprite && ads->smallAdData->sprite;
    };
    while (!ready() && Clock::now() - start < std::chrono::seconds(20)) {
        a.Frame();
        ++run.frames;
    }
    w.LoadScene("Menu"); // the strip is built from the pictures there when the screen opens
    while (!StripFull(w) && Clock::now() - start < std::chrono::seconds(20)) {
        a.Frame();
        ++run.frames;
    }
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Keyed by the address of the pixel data, so entries sharing one decoded picture add its bytes
    // only once.
    std::set<const eng::ImageRGBA*> seen;
    // A copy, so adding the three single entries leaves the service's own list as it was.
    std::vector<InHouseAdsEntry> all = ads->moregamesAdData;
    all.insert(all.end(), {ads->bigAdData, ads->bigAdDataPortrait, ads->smallAdData});
    for (const auto& e : all)
        if (e->sprite && e->sprite->pixels && seen.insert(e->sprite->pixels.get()).second) {
            run.pictureBytes += e->sprite->pixels->pixels.size();
            ++run.pictures;
        }
    // With an error code the removal does not throw, so a folder that can't be deleted doesn't end
    // the benchmark.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

// Waits for each reply before sending the next request, so its time is the sum of seven round
// trips and six decodes. The settings reply is only waited for; the picture paths are fixed here.
double RunBareClient(const std::string& base) {
    const char* paths[] = {"bigadlandscape/com.vexogames.skyhopper", "bigadportrait/com.vexogames.skyhopper",
                           "icons/com.vexogames.tilerush",           "moregames/com.vexogames.skyhopper",
                           "moregames/com.vexogames.tilerush",       "moregames/com.vexogames.bubblepop"};
    eng::HttpClient client;
    const auto start = Clock::now();
    auto settings =
        client.Post(base + "/vexo/mobile/db/getgamesettings.php",
                    {{"tablename", "basicsettings"}, {"packageName", "com.vexogames.joltjardare"}});
    while (!settings->IsDone())
        client.Poll();
    for (const char* p : paths) {
        auto r = client.Get(base + "/mobilegames/datagames/imgads/" + p + ".jpg");
        while (!r->IsDone())
            client.Poll();
        // Decoded inside the timed part, as the app's time includes decoding too. A failure is
        // printed and the loop goes on.
        auto image = eng::DecodeImage(r->Bytes());
        if (!image) std::fprintf(stderr, "%s: %s\n", p, image.error().message.c_str());
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy to sort, so the caller's order stays. The list must not be empty; with an
// even count it gives the upper of the two middle values.
template <class T> T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main() {
    eng::Log::SetCapture(true);
    jjserver::ServerOptions options;
    // Port 0 lets the system choose a free one, so the address is read from BaseUrl() after Start.
    options.port = 0;
    options.seedDemo = true;
    options.logRequests = false;
    jjserver::PublisherServer server(options);
    if (auto started = server.Start(); !started) {
        std::fprintf(stderr, "publisher-server: %s\n", started.error().message.c_str());
        return 1;
    }
    std::vector<double> appMs, bareMs;
    std::vector<int> frames;
    Run last;
    // App and bare client take turns, so a change in machine load touches both. Only the final run
    // is kept in full, and the picture figures printed below come from it, not from a median.
    for (int i = 0; i < kRuns; ++i) {
        last = RunApp(server.BaseUrl());
        appMs.push_back(last.ms);
        frames.push_back(last.frames);
        bareMs.push_back(RunBareClient(server.BaseUrl()));
        eng::Log::TakeCaptured();
    }
    const double app = Median(appMs), bare = Median(bareMs);
    std::printf("fetch to full strip (app, loopback): %.1f ms, %d frames\n", app, Median(frames));
    std::printf(
        "bare client, settings + 6 pictures fetched and decoded one by one: %.1f ms (ratio app/bare %.2f)\n",
        bare, bare > 0 ? app / bare : 0.0);
    std::printf("pictures held: %zu, %zu bytes of RGBA (%.1f KiB)\n", last.pictures, last.pictureBytes,
                static_cast<double>(last.pictureBytes) / 1024.0);
    return 0;
}
