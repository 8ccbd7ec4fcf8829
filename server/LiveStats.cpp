// SPDX-License-Identifier: MIT
#include "server/LiveStats.h"

#include <algorithm>
#include <ctime>

#include "server/ImageRoutes.h"

namespace jjserver {

// Counts requests, errors and sign-ins in a ring of 60 slots indexed by minute modulo 60, and
// reports them as JSON series. The counting methods find the current minute's slot through
// Current, which clears it on first use in a new minute, then add to the calling thread's shard.
// Snapshot only reads: it sums the shards and relies on each slot's minute stamp to tell live
// counts from stale ones.
LiveStats::LiveStats(Clock c) : clock(std::move(c)) {
    if (!clock) clock = [] { return static_cast<long long>(std::time(nullptr)); };
}

int LiveStats::RouteGroup(std::string_view path) {
    // The result is used directly as a counter index and as an index into RouteNames, so the
    // numbers below must keep that array's order.
    auto startsWith = [&](std::string_view prefix) { return path.substr(0, prefix.size()) == prefix; };
    if (path == "/vexo/mobile/db/getgamesettings.php") return 0;
    if (path == "/vexo/mobile/db/getmoregames.php") return 1;
    if (startsWith(ImageRoot)) return 2;
    if (path == "/cloud/auth/anonymous") return 3;
    if (path == "/cloud/remote-config") return 4;
    if (path == "/admin" || startsWith("/admin/")) return 5;
    if (path == "/console" || startsWith("/console/")) return 6;
    return 7;
}

LiveStats::Slot& LiveStats::Current(long long minute) {
    Slot& slot = slots[static_cast<size_t>(minute % Minutes)];
    // Minutes 40 and 100 share slot 40, so the stamp decides whose counts it holds. The acquire
    // pairs with the release store below: a thread that sees the new stamp also sees the zeroed
    // counters.
    if (slot.minute.load(std::memory_order_acquire) != minute) {
        std::lock_guard guard(turnover);
        // Checked again under the lock, since another thread may have cleared the slot meanwhile;
        // a second clearing would wipe counts already added.
        if (slot.minute.load(std::memory_order_relaxed) != minute) {
            for (auto& shard : slot.shards)
                for (auto& count : shard.counts)
                    count.store(0, std::memory_order_relaxed);
            slot.minute.store(minute, std::memory_order_release);
        }
    }
    return slot;
}

unsigned LiveStats::Slot::Sum(size_t counter) const {
    unsigned sum = 0;
    for (const auto& shard : shards)
        sum += shard.counts[counter].load(std::memory_order_relaxed);
    return sum;
}

void LiveStats::Add(size_t counter) {
    Current(clock() / 60).shards[ThisThreadShard()].counts[counter].fetch_add(1, std::memory_order_relaxed);
}

void LiveStats::CountRequest(std::string_view path, int status) {
    // The slot is looked up once, so a request's route and error counts land in the same minute.
    auto& counts = Current(clock() / 60).shards[ThisThreadShard()].counts;
    counts[static_cast<size_t>(RouteGroup(path))].fetch_add(1, std::memory_order_relaxed);
    if (status >= 500)
        counts[Errors5xx].fetch_add(1, std::memory_order_relaxed);
    else if (status >= 400)
        counts[Errors4xx].fetch_add(1, std::memory_order_relaxed);
}

void LiveStats::CountSignIn(SignIn outcome) {
    Add(outcome == SignIn::Accepted ? Accepted : outcome == SignIn::Refused ? Refused : Limited);
}

nlohmann::ordered_json LiveStats::Snapshot(int minutes) {
    // Beyond 60, two minutes of the range would fall on the same slot.
    minutes = std::clamp(minutes, 1, Minutes);
    long long now = clock() / 60;
    auto series = [&](size_t counter) {
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (long long m = now - minutes + 1; m <= now; ++m) {
            const Slot& slot = slots[static_cast<size_t>(m % Minutes)];
            // A slot not stamped with m had nothing counted in that minute, so it reads as 0 and
            // the series stays aligned with "minutes".
            values.push_back(slot.minute.load(std::memory_order_acquire) == m ? slot.Sum(counter) : 0u);
        }
        return values;
    };
    nlohmann::ordered_json out;
    out["minutes"] = nlohmann::ordered_json::array();
    for (long long m = now - minutes + 1; m <= now; ++m)
        out["minutes"].push_back(m * 60);
    for (size_t i = 0; i < RouteNames.size(); ++i)
        out["routes"][RouteNames[i]] = series(i);
    out["errors"] = {{"4xx", series(Errors4xx)}, {"5xx", series(Errors5xx)}};
    out["signIns"] = {
        {"accepted", series(Accepted)}, {"refused", series(Refused)}, {"limited", series(Limited)}};
    return out;
}

} // namespace jjserver
