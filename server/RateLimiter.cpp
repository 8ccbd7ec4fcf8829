// SPDX-License-Identifier: MIT
#include "server/RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jjserver {

// Decides whether a client may make one more call, by keeping a token bucket per address key.
// Allow finds or creates the bucket, tops it up for the time since its last use and takes a token
// if a whole one is there. When a new key meets a full table, Allow first calls Prune, which
// relies on the caller holding the lock. No timer runs: tokens are worked out from elapsed time
// when a bucket is looked at.
RateLimiter::RateLimiter(int perMinute, int burstSize, Clock c, size_t limit)
    : perSecond(perMinute / 60.0), burst(std::max(1, burstSize)), clock(std::move(c)),
      maxAddresses(std::max<size_t>(limit, 1)) {
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
}

std::string RateLimiter::KeyFor(const std::string& address) {
    in6_addr v6{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    // An IPv4 address written as IPv6 counts as itself.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(v6.s6_addr, mapped, sizeof mapped) == 0) {
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, v6.s6_addr + 12, text, sizeof text)) return text;
    }
    // Clears the lower 64 bits, so hosts that differ only there share one key.
    std::memset(v6.s6_addr + 8, 0, 8);
    char text[INET6_ADDRSTRLEN];
    if (!inet_ntop(AF_INET6, &v6, text, sizeof text)) return address;
    return std::string(text) + "/64";
}

void RateLimiter::Prune(std::chrono::steady_clock::time_point now) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        double seconds = std::chrono::duration<double>(now - it->second.updated).count();
        // A bucket that would be full by now behaves like a new one, so dropping it changes no
        // answer.
        if (it->second.tokens + seconds * perSecond >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
    // Stops below the limit, which leaves room for the entry Allow is about to add.
    while (buckets.size() >= maxAddresses) {
        auto oldest = std::min_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
            return a.second.updated < b.second.updated;
        });
        buckets.erase(oldest);
    }
}

size_t RateLimiter::Addresses() {
    std::lock_guard guard(lock);
    return buckets.size();
}

bool RateLimiter::Allow(const std::string& address, int& retryAfterSeconds) {
    if (perSecond <= 0) return true;
    auto now = clock();
    std::lock_guard guard(lock);
    auto it = buckets.find(KeyFor(address));
    if (it == buckets.end()) {
        if (buckets.size() >= maxAddresses) Prune(now);
        it = buckets.emplace(KeyFor(address), Bucket{burst, now}).first;
    }
    Bucket& bucket = it->second;
    double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // The clock is read before the lock is taken, so another thread may have stored a later time;
    // a negative span counts as zero.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // At 30 per minute perSecond is 0.5. With 0.2 tokens left, 0.8 / 0.5 = 1.6 is rounded up to 2
    // seconds.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
    return false;
}

} // namespace jjserver
