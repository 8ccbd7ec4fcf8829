// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

// The console's lines: the log as it is written, a line written again (same level, same text) folded
// into its first entry with a count, at most kMaxEntries distinct lines (the oldest go first). Reading
// it never changes what the drive's `log` command answers: it listens beside the capture.
class ConsoleLog {
public:
    static constexpr size_t kMaxEntries = 2000;

    struct Entry {
        eng::LogLevel level = eng::LogLevel::Info;
        std::string text;
        int count = 1;
        uint64_t firstFrame = 0, lastFrame = 0;
    };
    struct Filter {
        bool info = true, warning = true, error = true;
        std::string search; // case-insensitive part of the text; empty: every line
    };

    ConsoleLog() = default;
    ConsoleLog(const ConsoleLog&) = delete; // the log's listener points at this one
    ConsoleLog& operator=(const ConsoleLog&) = delete;
    ~ConsoleLog();
    // Listens to the log from now on (until destroyed); `frame` says which frame a line came in.
    void Listen(std::function<uint64_t()> frame);

    void Add(eng::LogLevel level, std::string_view text, uint64_t frame = 0);
    void Clear();
    // The entries the filter lets through, oldest first.
    std::vector<const Entry*> Shown(const Filter& filter) const;
    // Lines of a level since the last clear, repeats included.
    int Lines(eng::LogLevel level) const { return lines_[static_cast<size_t>(level)]; }
    size_t size() const { return entries_.size(); }

private:
    static std::string Key(eng::LogLevel level, std::string_view text);
    std::deque<Entry> entries_;
    uint64_t dropped_ = 0;                                // entries dropped off the front so far
    std::unordered_map<std::string, uint64_t> positions_; // key -> dropped_ + index when added
    std::array<int, 3> lines_{};
    eng::Subscription listener_;
};

} // namespace app
