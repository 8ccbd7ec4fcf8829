// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Listeners.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

const char* LogLevelName(LogLevel level);

// The console log. Lines go to stderr unless capture is on (tests, the drive interface), and to every
// listener. Main thread only.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // While capturing, lines are kept (see TakeCaptured) instead of written to stderr.
    static void SetCapture(bool on);
    static bool Capturing();
    static std::vector<LogLine> TakeCaptured();
    static const std::vector<LogLine>& Captured();
    static bool Contains(std::string_view text, LogLevel level);
    static void SetEcho(bool toStderr); // echo to stderr even while capturing

    // Every line written from now on also goes to `listener`, until the subscription goes. A listener
    // must not write to the log.
    [[nodiscard]] static Subscription AddListener(std::function<void(const LogLine&)> listener);
};

// The names the game code logs with, so a component reads as one language.
struct Debug {
    static void Log(std::string_view text) { eng::Log::Info(text); }
    static void LogWarning(std::string_view text) { eng::Log::Warning(text); }
    static void LogError(std::string_view text) { eng::Log::Error(text); }
};

// Programmer misuse: stops with a message that says how to fix it.
[[noreturn]] void AssertFailed(const char* cond, const char* msg, const char* file, int line);
#define JJ_ASSERT(cond, msg) ((cond) ? (void)0 : ::eng::AssertFailed(#cond, msg, __FILE__, __LINE__))

} // namespace eng
