// SPDX-License-Identifier: MIT
#include "server/AnswerCache.h"

#include <limits>

namespace jjserver {

AnswerCache::AnswerCache(Database& store, Clock c, std::chrono::milliseconds recheck, size_t limit,
                         size_t byteLimit)
    : db(store), clock(std::move(c)),
      recheckTicks(std::chrono::duration_cast<std::chrono::steady_clock::duration>(recheck).count()),
      maxEntries(limit), maxBytes(byteLimit), checkedAt(std::numeric_limits<long long>::min()) {
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
    refresher = std::thread([this, half = recheck / 2] {
        std::unique_lock guard(refresherLock);
        while (!refresherWake.wait_for(guard, half, [this] { return stopping; })) {
            guard.unlock();
            (void)Revalidate(recheckTicks / 2); // a failure drops the answers; the requests say why
            guard.lock();
        }
    });
}

AnswerCache::~AnswerCache() {
    {
        std::lock_guard guard(refresherLock);
        stopping = true;
    }
    refresherWake.notify_all();
    refresher.join();
}

long long AnswerCache::Ticks() const {
    return clock().time_since_epoch().count();
}

std::shared_ptr<const AnswerCache::Answer> AnswerCache::Fresh(const std::string& key) {
    long long checked = checkedAt.load(std::memory_order_acquire);
    if (checked == std::numeric_limits<long long>::min() || Ticks() - checked >= recheckTicks) return nullptr;
    std::shared_lock guard(entriesLock);
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    hits.fetch_add(1, std::memory_order_relaxed);
    return it->second;
}

AnswerCache::Stats AnswerCache::Counts() const {
    return {hits.load(std::memory_order_relaxed), misses.load(std::memory_order_relaxed)};
}

void AnswerCache::Invalidate() {
    std::unique_lock guard(entriesLock);
    generation.fetch_add(1, std::memory_order_acq_rel);
    entries.clear();
    keptBytes = 0;
}

eng::Result<void> AnswerCache::Revalidate(long long dueTicks) {
    std::lock_guard guard(versionLock);
    long long checked = checkedAt.load(std::memory_order_acquire);
    long long now = Ticks();
    if (checked != std::numeric_limits<long long>::min() && now - checked < dueTicks) return {};
    eng::Result<long long> current = db.AnswerVersion();
    if (!current) {
        // Nothing kept can be vouched for any more.
        checkedAt.store(std::numeric_limits<long long>::min(), std::memory_order_release);
        version.reset();
        Invalidate();
        return std::move(current).error();
    }
    if (version != *current) {
        Invalidate();
        version = *current;
    }
    checkedAt.store(now, std::memory_order_release);
    return {};
}

eng::Result<std::shared_ptr<const AnswerCache::Answer>>
AnswerCache::Get(const std::string& key, const std::function<eng::Result<Answer>()>& make) {
    JJ_TRY(Revalidate(recheckTicks));
    // Taken before reading the database: an answer made from rows read before a write that dropped the
    // entries is not kept.
    unsigned long long before = generation.load(std::memory_order_acquire);
    {
        std::shared_lock guard(entriesLock);
        if (auto it = entries.find(key); it != entries.end()) {
            hits.fetch_add(1, std::memory_order_relaxed);
            return it->second;
        }
    }
    misses.fetch_add(1, std::memory_order_relaxed);
    JJ_TRY_SET(Answer made, make());
    auto answer = std::make_shared<const Answer>(std::move(made));
    std::unique_lock guard(entriesLock);
    size_t bytes = key.size() + answer->body.size();
    if (answer->keep && generation.load(std::memory_order_acquire) == before && entries.size() < maxEntries &&
        keptBytes + bytes <= maxBytes && entries.emplace(key, answer).second)
        keptBytes += bytes;
    return answer;
}

void SendKept(std::shared_ptr<const AnswerCache::Answer> answer, HttpResponse& res) {
    res.status = answer->status;
    std::string_view body = answer->body;
    std::string type = answer->contentType;
    res.ShareContent(std::move(answer), body, std::move(type));
}

} // namespace jjserver
