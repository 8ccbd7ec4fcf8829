// SPDX-License-Identifier: MIT
#include "support/AppFixture.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <regex>

TEST(HeadlessDemo, TheBotPlaysSeveralRunsThroughMenuGameAndResults) {
    testsupport::TempDir dir;
    int status = 0;
    std::string out = testsupport::RunProgram(
        JJ_APP_BINARY, {"--headless", "--runs", "3", "--seed", "5", "--data-dir", dir.path().string()}, "",
        status);
    EXPECT_EQ(status, 0) << out;
    std::regex ended(R"(run (\d) ended: score (\d+), best (\d+), coins (\d+))");
    int runs = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), ended), end; it != end; ++it) {
        ++runs;
        int score = std::stoi((*it)[2]), best = std::stoi((*it)[3]);
        EXPECT_LE(score, best);
        EXPECT_LT(score, 1000); // a plausible run, not a runaway counter
    }
    EXPECT_EQ(runs, 3) << out;
    EXPECT_NE(out.find("scene \"Menu\""), std::string::npos);
    EXPECT_NE(out.find("scene \"Game\""), std::string::npos);
    EXPECT_NE(out.find("jumps "), std::string::npos);

    // The bot played in a folder of its own, printed and kept; the player's save was not touched.
    std::smatch folder;
    ASSERT_TRUE(std::regex_search(out, folder, std::regex(R"(demo data folder: (\S+))"))) << out;
    const std::filesystem::path demoDir = folder[1].str();
    EXPECT_NE(demoDir, dir.path());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the player's data folder was written";
    EXPECT_FALSE(std::filesystem::is_empty(demoDir)) << demoDir;
    std::error_code ec;
    std::filesystem::remove_all(demoDir, ec);
}
