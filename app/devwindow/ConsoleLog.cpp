// SPDX-License-Identifier: MIT
#include "app/devwindow/ConsoleLog.h"

#include "app/devwindow/Widgets.h"

namespace app {

// Folds log lines into a bounded deque of entries, with a map from level and text to each entry's
// running position. Listen sends every logged line to Add, which bumps the matching entry or
// appends a new one, and Shown filters the entries for reading.
void ConsoleLog::Listen(std::function<uint64_t()> frame) {
    listener_ = eng::Log::AddListener(
        [this, frame = std::move(frame)](const eng::LogLine& line) { Add(line.level, line.text, frame()); });
}

ConsoleLog::~ConsoleLog() = default;

std::string ConsoleLog::Key(eng::LogLevel level, std::string_view text) {
    std::string key(1, static_cast<char>('0' + static_cast<int>(level)));
    key.append(text);
    return key;
}

void ConsoleLog::Add(eng::LogLevel level, std::string_view text, uint64_t frame) {
    ++lines_[static_cast<size_t>(level)];
    std::string key = Key(level, text);
    if (auto it = positions_.find(key); it != positions_.end()) {
        // Positions stay fixed while the front is popped: with dropped_ at 3, a stored 5 now means
        // entries_[2].
        Entry& e = entries_[static_cast<size_t>(it->second - dropped_)];
        ++e.count;
        e.lastFrame = frame;
        return;
    }
    if (entries_.size() == kMaxEntries) {
        // The key is rebuilt from the front entry's text, so this comes before pop_front. A key
        // left behind would make the subtraction above wrap on its next repeat.
        positions_.erase(Key(entries_.front().level, entries_.front().text));
        entries_.pop_front();
        ++dropped_;
    }
    positions_.emplace(std::move(key), dropped_ + entries_.size());
    entries_.push_back({level, std::string(text), 1, frame, frame});
}

void ConsoleLog::Clear() {
    dropped_ += entries_.size();
    entries_.clear();
    positions_.clear();
    lines_ = {};
}

std::vector<const ConsoleLog::Entry*> ConsoleLog::Shown(const Filter& filter) const {
    // The pointers lead into entries_, so they must not be kept past a Clear or an Add that drops
    // the front.
    std::vector<const Entry*> out;
    for (const Entry& e : entries_) {
        const bool levelShown = e.level == eng::LogLevel::Info      ? filter.info
                                : e.level == eng::LogLevel::Warning ? filter.warning
                                                                    : filter.error;
        if (levelShown && ContainsNoCase(e.text, filter.search)) out.push_back(&e);
    }
    return out;
}

} // namespace app
