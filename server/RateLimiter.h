// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace jjserver {

// A token bucket per client address: `burst` calls at once, refilled at `perMinute`. IPv6 addresses
// count by their /64 network, since one subscriber usually holds a whole /64. The table is bounded:
// when it is full, only buckets that have refilled are dropped (they remember nothing a fresh bucket
// would not), never one that is still counting, so that filling the table with new addresses cannot
// give any address its burst back. While no bucket can be dropped, every address not in the table
// shares one overflow bucket, so the addresses past the table's size get one address's budget together.
class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // perMinute 0 turns the limit off.
    RateLimiter(int perMinute, int burst, Clock clock = nullptr, size_t maxAddresses = 100000);

    // True when the address may make one more call now (and counts it); otherwise false with the whole
    // seconds until it may, at least 1, in `retryAfterSeconds`.
    bool Allow(const std::string& address, int& retryAfterSeconds);

    // How many addresses are being counted now.
    size_t Addresses();

    // The key an address counts under.
    static std::string KeyFor(const std::string& address);

private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point updated;
    };
    // Drops the buckets that have refilled; at most once a second, since it looks at every bucket.
    void Prune(std::chrono::steady_clock::time_point now);
    bool Take(Bucket& bucket, std::chrono::steady_clock::time_point now, int& retryAfterSeconds);

    double perSecond;
    double burst;
    Clock clock;
    size_t maxAddresses;
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
    Bucket overflow;
    std::chrono::steady_clock::time_point lastPrune;
    bool pruned = false;
};

} // namespace jjserver
