// SPDX-License-Identifier: MIT
#include "support/AppFixture.h"
#include "support/ChildProcess.h"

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
}
