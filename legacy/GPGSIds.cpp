// SPDX-License-Identifier: MIT
#include "legacy/GPGSIds.h"

#include "platform/app/Application.h"

namespace {
// Reads each Play Games identifier from the application's configuration, under the same name as
// its accessor. The accessors all go through Id, which looks the value up at each call and keeps
// no copy, so renaming a setting means changing the string here.
std::string Id(const char* name) {
    return eng::Application::config().GetString(name);
}
} // namespace

std::string GPGSIds::achievement_first_flip() {
    return Id("achievement_first_flip");
}
std::string GPGSIds::achievement_ten_flips() {
    return Id("achievement_ten_flips");
}
std::string GPGSIds::achievement_upright_streak() {
    return Id("achievement_upright_streak");
}
std::string GPGSIds::achievement_collector() {
    return Id("achievement_collector");
}
std::string GPGSIds::achievement_high_flyer() {
    return Id("achievement_high_flyer");
}
std::string GPGSIds::leaderboard_highscore() {
    return Id("leaderboard_highscore");
}
