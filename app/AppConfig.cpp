// SPDX-License-Identifier: MIT
#include "app/AppConfig.h"

namespace app {

nlohmann::json DefaultConfig() {
    return {
        // identity
        {"packageId", "com.joltjar.dare"},
        {"version", "1.0"},
        {"displayName", "Jolt Jar Dare"},
        {"dataFolder", ""}, // empty: the user's data folder (drive runs: a fresh temporary one)
        // store page prefix of the share text; the package id follows it
        {"storeLinkPrefix", "https://play.google.com/store/apps/details?id="},
    };
}

} // namespace app
