// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

// A stand-in of the Android intent the game starts for a plain send (no chooser). On the desktop it
// records and logs what would be sent.
struct AndroidIntent {
    std::string action;
    std::string type;
    std::map<std::string, std::string> extras;
};

// What was started is kept per World (the current one).
class AndroidActivity {
public:
    // Starts the intent from the current activity.
    static void StartActivity(const AndroidIntent& intent);
    static const std::vector<AndroidIntent>& Started();
    static void ClearStarted();
};

constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

// The analytics SDK that the loading screen starts: only its initialisation is the game's business.
class GameAnalyticsSdk {
public:
    static void Initialize();
    static int Initializations();
};

} // namespace eng
