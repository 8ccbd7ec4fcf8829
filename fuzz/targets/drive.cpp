// SPDX-License-Identifier: MIT
// Drive command handling: each input is a session of command lines to a fresh app (headless, in a
// temporary data folder). Every line gets exactly one answer that is a JSON object with "ok".
//
// Kept fast and contained: lines that would run for long (step over 20 frames, advance over half a second)
// are skipped, and every HTTP request goes to a proxy address where nothing listens, so no input can reach
// a real server.
#include "app/Drive.h"
#include "app/App.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "support/ClosedPort.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using nlohmann::json;

namespace {

bool TooSlow(const std::string& line) {
    json cmd = json::parse(line, nullptr, false);
    if (!cmd.is_object()) return false;
    auto number = [&](const char* key, double limit) {
        auto it = cmd.find(key);
        return it != cmd.end() && it->is_number() && it->get<double>() > limit;
    };
    const std::string name = cmd.value("cmd", json()).is_string() ? cmd["cmd"].get<std::string>() : "";
    return (name == "step" && number("frames", 20)) || (name == "advance" && number("seconds", 0.5)) ||
           name == "screenshot";
}

std::filesystem::path& DataRoot() {
    static std::filesystem::path root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // curl reads these: every address goes through a loopback port held closed for the whole run.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        ::setenv(name, testsupport::ProcessClosedPort().BaseUrl().c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    DataRoot() = std::filesystem::temp_directory_path() / ("jj-fuzz-drive-" + std::to_string(::getpid()));
    eng::Log::SetCapture(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (DataRoot().empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(DataRoot(), ec);
    {
        app::AppOptions options;
        options.dataDir = DataRoot();
        app::App application(options);
        app::Drive drive(application);
        std::istringstream in{std::string(FuzzText(data, size))};
        std::string line;
        for (app::LineRead read; (read = app::ReadDriveLine(in, line)) != app::LineRead::End;) {
            if (read != app::LineRead::Line || TooSlow(line)) continue;
            const std::string answer = drive.HandleLine(line);
            FUZZ_CHECK(eng::IsValidUtf8(answer), "answers are UTF-8");
            json parsed = json::parse(answer, nullptr, false);
            FUZZ_CHECK(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean(),
                       "every answer is an object with \"ok\"");
            if (drive.quit() || application.world().quitRequested) break;
        }
    }
    eng::Log::TakeCaptured();
    std::filesystem::remove_all(DataRoot(), ec);
    return 0;
}
