// SPDX-License-Identifier: MIT
#include "server/RateLimiter.h"

#include "server/HttpTypes.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jjserver {

// 30 per minute becomes 0.5 tokens per second. The burst is at least 1 because a call costs a
// whole token, and a smaller bucket could never pay for one.
RateLimiter::RateLimiter(int perMinute, int burstSize, Clock c, size_t limit)
    : perSecond(perMinute / 60.0), burst(std::max(1, burstSize)), clock(std::move(c)),
      maxAddresses(std::max<size_t>(limit, 1)) {
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
    overflow = Bucket{burst, clock()};
}

std::string RateLimiter::KeyFor(const std::string& address) {
    return ClientGroup(address);
}

void RateLimiter::Prune(std::chrono::steady_clock::time_point now) {
    if (pruned && now - lastPrune < std::chrono::seconds(1)) return;
    pruned = true;
    lastPrune = now;
    for (auto it = buckets.begin(); it != buckets.end();) {
        // The stored count dates from the last call, so the refill since then is worked out here
        // without writing it back.
        double seconds = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + seconds * perSecond >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
}

size_t RateLimiter::Addresses() {
    std::lock_guard guard(lock);
    return buckets.size();
}

// The caller holds the lock and has ruled out a rate of 0, which the wait below divides by. With
// 0.25 tokens left at 0.5 per second the wait is 0.75 / 0.5 = 1.5, reported as 2 seconds.
bool RateLimiter::Take(Bucket& bucket, std::chrono::steady_clock::time_point now, int& retryAfterSeconds) {
    double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // Threads read the clock before taking the lock, so now can be earlier than the last update;
    // that counts as no time passed.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
    return false;
}

bool RateLimiter::Allow(const std::string& address, int& retryAfterSeconds) {
    if (perSecond <= 0) return true;
    auto now = clock();
    std::string key = KeyFor(address);
    std::lock_guard guard(lock);
    auto it = buckets.find(key);
    if (it == buckets.end()) {
        if (buckets.size() >= maxAddresses) Prune(now);
        if (buckets.size() >= maxAddresses) return Take(overflow, now, retryAfterSeconds);
        it = buckets.emplace(std::move(key), Bucket{burst, now}).first;
    }
    return Take(it->second, now, retryAfterSeconds);
}

} // namespace jjserver
