// SPDX-License-Identifier: MIT
#include "platform/android/AndroidIntent.h"

#include "platform/core/ClassDesc.h"
#include "platform/core/Log.h"

namespace eng {
namespace {
// Kept per World, like class-wide fields: a fresh World has sent nothing.
const char kStartedSlot = 0;
// The slot's address is the key, not its value, so each stored item needs a variable of its own.
const char kAnalyticsSlot = 0;
std::vector<AndroidIntent>& StartedList() {
    return ClassFields(CurrentWorld()).Get<std::vector<AndroidIntent>>(&kStartedSlot, [] {
        return std::vector<AndroidIntent>{};
    });
}
int& AnalyticsInits() {
    return ClassFields(CurrentWorld()).Get<int>(&kAnalyticsSlot, [] { return 0; });
}
} // namespace

void AndroidActivity::StartActivity(const AndroidIntent& intent) {
    StartedList().push_back(intent);
    // An intent of type "text/plain" with one extra logs as: Intent android.intent.action.SEND
    // (text/plain) android.intent.extra.TEXT="Hi". Extras follow in key order, since the map is
    // sorted.
    std::string line = "Intent " + intent.action + " (" + intent.type + ")";
    for (const auto& [k, v] : intent.extras)
        line += " " + k + "=\"" + v + "\"";
    Log::Info(line);
}

const std::vector<AndroidIntent>& AndroidActivity::Started() {
    // This is the live list, not a copy: later starts and ClearStarted show through the reference.
    return StartedList();
}
void AndroidActivity::ClearStarted() {
    StartedList().clear();
}

void GameAnalyticsSdk::Initialize() {
    // Repeated calls are counted, not filtered out.
    ++AnalyticsInits();
    Log::Info("Analytics initialised");
}

int GameAnalyticsSdk::Initializations() {
    return AnalyticsInits();
}

} // namespace eng
