// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// The Play Games resource identifiers (18 characters each), from the installation settings of the same
// names. Nothing reads them: no Play Games service is attached.
struct GPGSIds {
    static std::string achievement_first_flip();
    static std::string achievement_ten_flips();
    static std::string achievement_upright_streak();
    static std::string achievement_collector();
    static std::string achievement_high_flyer();
    static std::string leaderboard_highscore();
};
