// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>

#include "server/ThreadShards.h"

namespace jjserver {

// Per-minute counts of the last hour for the console's live page: requests by route, error answers and
// console sign-ins. Counting takes no lock (atomic counters in a ring of minutes), so the serving threads
// never wait on each other for it, and per thread shard; a minute's slot is cleared once when the ring comes
// round to it.
class LiveStats {
public:
    // Seconds since the epoch; null: the system clock.
    using Clock = std::function<long long()>;
    enum class SignIn { Accepted, Refused, Limited };

    explicit LiveStats(Clock clock = nullptr);

    void CountRequest(std::string_view path, int status);
    void CountSignIn(SignIn outcome);

    // The last `minutes` minutes (at most 60), oldest first:
    // {"minutes":[epoch seconds of each minute],"routes":{"settings":[...],...},"errors":{"4xx":[...],
    // "5xx":[...]},"signIns":{"accepted":[...],"refused":[...],"limited":[...]}}
    nlohmann::ordered_json Snapshot(int minutes);

    // The route group a path counts under, one of RouteNames.
    static int RouteGroup(std::string_view path);
    static constexpr std::array<const char*, 8> RouteNames = {
        "settings", "games", "pictures", "cloud sign-in", "remote config", "admin", "console", "other"};

private:
    enum Counter : size_t { Errors4xx = RouteNames.size(), Errors5xx, Accepted, Refused, Limited, Count };
    static constexpr int Minutes = 60;
    // One minute's counts, kept per thread shard (summed when read): every request counts, and one line
    // of counters for all serving threads would pass from core to core on each.
    struct alignas(CacheLineBytes) Shard {
        std::array<std::atomic<unsigned>, Count> counts{};
    };
    struct Slot {
        alignas(CacheLineBytes) std::atomic<long long> minute{-1};
        std::array<Shard, ThreadShardCount> shards{};
        unsigned Sum(size_t counter) const;
    };
    void Add(size_t counter);
    // The slot of this minute, cleared if it last held an older one.
    Slot& Current(long long minute);

    Clock clock;
    std::array<Slot, Minutes> slots;
    std::mutex turnover; // only while a slot is cleared for a new minute
};

} // namespace jjserver
