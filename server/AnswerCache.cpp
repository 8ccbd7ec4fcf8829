// SPDX-License-Identifier: MIT
#include "server/AnswerCache.h"

#include <limits>

namespace jjserver {

// Keeps finished answers in memory for as long as the database's answer version stays the same.
// Fresh serves a hit from a per-shard view without touching the database; Get rechecks the version
// when due and makes a missing answer. A background thread rechecks at half the interval, so that
// requests seldom have to. The entries map is never changed in place: writers publish a new map
// and raise `published`, which tells the views to fetch it.
AnswerCache::AnswerCache(Database& store, Clock c, std::chrono::milliseconds recheck, size_t limit,
                         size_t byteLimit)
    : db(store), clock(std::move(c)),
      recheckTicks(std::chrono::duration_cast<std::chrono::steady_clock::duration>(recheck).count()),
      maxEntries(limit), maxBytes(byteLimit), entries(std::make_shared<const Entries>()),
      checkedAt(std::numeric_limits<long long>::min()) {
    // Must be set before the thread below starts, as Revalidate reads the clock.
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
    refresher = std::thread([this, half = recheck / 2] {
        std::unique_lock guard(refresherLock);
        while (!refresherWake.wait_for(guard, half, [this] { return stopping; })) {
            // Released during the database call, so the destructor can set `stopping` without
            // waiting for it.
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
    // The minimum value means "never checked, or the last check failed". It is tested first
    // because subtracting it would overflow.
    if (checked == std::numeric_limits<long long>::min() || Ticks() - checked >= recheckTicks) return nullptr;
    size_t shard = ThisThreadShard();
    View& view = views[shard];
    std::shared_ptr<const std::shared_ptr<const Entries>> held;
    {
        std::lock_guard guard(view.lock);
        if (!view.entries || view.published != published.load(std::memory_order_acquire)) {
            // Locks nest in this order, view then entries. Invalidate releases entriesLock before
            // it takes a view's lock, so the two cannot deadlock.
            std::lock_guard current(entriesLock);
            view.published = published.load(std::memory_order_relaxed);
            view.entries = std::make_shared<const std::shared_ptr<const Entries>>(entries);
        }
        held = view.entries;
    }
    const Entries& kept = **held;
    auto it = kept.find(key);
    if (it == kept.end()) return nullptr;
    counters[shard].hits.fetch_add(1, std::memory_order_relaxed);
    // Owned through the view's pointer: the answer lives while the view's entries do.
    return std::shared_ptr<const Answer>(std::move(held), it->second.get());
}

AnswerCache::Stats AnswerCache::Counts() const {
    Stats stats;
    for (const Counters& shard : counters) {
        stats.hits += shard.hits.load(std::memory_order_relaxed);
        stats.misses += shard.misses.load(std::memory_order_relaxed);
    }
    return stats;
}

void AnswerCache::Invalidate() {
    {
        std::lock_guard guard(entriesLock);
        // Get compares this count to see whether a drop happened while it was making an answer.
        dropped.fetch_add(1, std::memory_order_acq_rel);
        entries = std::make_shared<const Entries>();
        keptBytes = 0;
        published.fetch_add(1, std::memory_order_acq_rel);
    }
    // The views let go of the old entries now rather than at their thread's next request.
    for (View& view : views) {
        std::lock_guard guard(view.lock);
        view.entries.reset();
    }
}

eng::Result<void> AnswerCache::Revalidate(long long dueTicks) {
    // Held across the database call, so callers arriving together make one check: those that
    // waited find checkedAt renewed and return.
    std::lock_guard guard(versionLock);
    long long checked = checkedAt.load(std::memory_order_acquire);
    // Read before the query, so the time the query takes counts towards the answers' age.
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
    // After a failed check `version` is empty and differs from any number, so the next success
    // drops the entries again.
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
    Counters& count = counters[ThisThreadShard()];
    // Taken before reading the database: an answer made from rows read before a write that dropped the
    // entries is not kept.
    unsigned long long before = dropped.load(std::memory_order_acquire);
    {
        std::lock_guard guard(entriesLock);
        if (auto it = entries->find(key); it != entries->end()) {
            count.hits.fetch_add(1, std::memory_order_relaxed);
            return it->second;
        }
    }
    count.misses.fetch_add(1, std::memory_order_relaxed);
    JJ_TRY_SET(Answer made, make());
    auto answer = std::make_shared<const Answer>(std::move(made));
    std::lock_guard guard(entriesLock);
    size_t bytes = key.size() + answer->body.size();
    // An answer that fails one of these tests is still returned to the caller, just not kept. With
    // maxBytes 1000 and 950 kept, a 10-byte key with a 60-byte body would make 1020 and stays out.
    // The last test covers another thread having added the key meanwhile.
    if (answer->keep && dropped.load(std::memory_order_acquire) == before && entries->size() < maxEntries &&
        keptBytes + bytes <= maxBytes && !entries->count(key)) {
        // Copied, not changed: views may be reading the old entries. Inserts are rare (a new key).
        auto next = std::make_shared<Entries>(*entries);
        next->emplace(key, answer);
        entries = std::move(next);
        keptBytes += bytes;
        published.fetch_add(1, std::memory_order_acq_rel);
    }
    return answer;
}

void SendKept(std::shared_ptr<const AnswerCache::Answer> answer, HttpResponse& res) {
    res.status = answer->status;
    // The view and the type are taken before `answer` is moved from. The view stays valid because
    // the response then shares ownership of the answer it points into.
    std::string_view body = answer->body;
    std::string type = answer->contentType;
    res.ShareContent(std::move(answer), body, std::move(type));
}

} // namespace jjserver
