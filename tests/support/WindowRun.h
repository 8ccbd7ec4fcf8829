// SPDX-License-Identifier: MIT
#pragma once
// What the window tests share: whether a display is there (scripts/test.sh runs the Window* tests under
// xvfb-run with JJ_XVFB_TESTS=1; elsewhere they skip), a drive session of the real binary, and reading the
// screenshots it wrote.
#include "platform/net/ImageDecode.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline bool HaveDisplay() {
    const char* v = std::getenv("JJ_XVFB_TESTS");
    return v && std::string(v) == "1";
}

#define JJ_SKIP_WITHOUT_DISPLAY()                                                                            \
    if (!testsupport::HaveDisplay())                                                                         \
    GTEST_SKIP() << "needs a display: set JJ_XVFB_TESTS=1 under xvfb-run (scripts/test.sh does)"

// Runs the app with `args` (its services aimed at a closed port), one command a line on stdin, and returns
// its answers (a line that is not JSON reads as a discarded value); the exit status goes to `status`.
inline std::vector<nlohmann::json> RunDrive(const std::vector<std::string>& args,
                                            const std::vector<nlohmann::json>& commands, int& status) {
    std::string input;
    for (const nlohmann::json& c : commands)
        input += c.dump() + "\n";
    const std::string out = RunProgram(JJ_APP_BINARY, WithClosedServices(args), input, status);
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        answers.push_back(nlohmann::json::parse(line, nullptr, false));
    return answers;
}

// The picture in a PNG file; a test failure and the error when it cannot be read.
inline eng::Result<eng::ImageRGBA> ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = eng::DecodeImage(bytes);
    EXPECT_TRUE(Succeeded(image)) << path;
    return image;
}

} // namespace testsupport
