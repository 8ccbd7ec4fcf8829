// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"

#include "platform/core/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace eng {
namespace {
// One state shared by the whole program decides where a line goes. Write first makes the text
// valid UTF-8, then stores it while capturing, prints it unless capture runs without echo, and
// last tells the listeners. Captured lines pile up until TakeCaptured empties the store.
struct LogState {
    bool capture = false;
    bool echo = false;
    std::vector<LogLine> captured;
    Listeners<const LogLine&> listeners;
};
LogState& State() {
    // Built on first use, so a line logged during static initialisation finds it ready.
    static LogState s;
    return s;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines carry outside text (folder names, server answers); the captured log is served as JSON.
    std::string replaced;
    std::string_view text = raw;
    if (!IsValidUtf8(raw)) {
        // `replaced` is declared outside this block because `text` views it until the end of the
        // call.
        replaced = MakeValidUtf8(raw);
        text = replaced;
    }
    auto& s = State();
    if (s.capture) s.captured.push_back({level, std::string(text)});
    if (!s.capture || s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    // The check spares a copy of the text when nobody listens.
    if (!s.listeners.empty()) s.listeners.Invoke(LogLine{level, std::string(text)});
}

Subscription Log::AddListener(std::function<void(const LogLine&)> listener) {
    return State().listeners.Subscribe(std::move(listener));
}

void Log::SetCapture(bool on) {
    // Lines already captured stay when capture goes off.
    State().capture = on;
}
bool Log::Capturing() {
    return State().capture;
}
void Log::SetEcho(bool toStderr) {
    State().echo = toStderr;
}

std::vector<LogLine> Log::TakeCaptured() {
    std::vector<LogLine> out;
    out.swap(State().captured);
    return out;
}

// The live store: a later Write or TakeCaptured changes what the reference shows.
const std::vector<LogLine>& Log::Captured() {
    return State().captured;
}

bool Log::Contains(std::string_view text, LogLevel level) {
    // The level must match exactly, while `text` may be any part of the line.
    for (const auto& l : State().captured)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

void AssertFailed(const char* cond, const char* msg, const char* file, int line) {
    // Printed directly, so capture cannot hide the message before the abort.
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, cond, msg);
    std::abort();
}

} // namespace eng
