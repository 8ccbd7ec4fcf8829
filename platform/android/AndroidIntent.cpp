// SPDX-License-Identifier: MIT
#include "platform/android/AndroidIntent.h"

#include "platform/core/Log.h"

namespace eng {
namespace {
std::vector<AndroidIntent>& StartedList() {
    static std::vector<AndroidIntent> list;
    return list;
}
int gAnalyticsInits = 0;
} // namespace

void AndroidActivity::StartActivity(const AndroidIntent& intent) {
    StartedList().push_back(intent);
    std::string line = "Intent " + intent.action + " (" + intent.type + ")";
    for (const auto& [k, v] : intent.extras) line += " " + k + "=\"" + v + "\"";
    Log::Info(line);
}

const std::vector<AndroidIntent>& AndroidActivity::Started() { return StartedList(); }
void AndroidActivity::ClearStarted() { StartedList().clear(); }

void GameAnalyticsSdk::Initialize() {
    ++gAnalyticsInits;
    Log::Info("Analytics initialised");
}

int GameAnalyticsSdk::Initializations() { return gAnalyticsInits; }

} // namespace eng
