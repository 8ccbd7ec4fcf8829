// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/core/Result.h"
#include "server/Database.h"
#include "server/HttpTypes.h"
#include "server/ThreadShards.h"

namespace jjserver {

// The settings and more-games answers as encoded bytes, and the pictures stored in the database, so that
// the common request costs no database read and no JSON encoding. They change only when an admin writes: this
// process's own writes drop them at once (Invalidate); another process's writes are seen through the store's
// answer version, read at most every `recheck`, and an answer is served from here only while the last good
// read of the version is younger than that. So a fleet serves a stale answer for at most about `recheck`
// after a write is acknowledged, and while the database cannot be reached nothing is served from here for
// longer. A thread of its own reads the version every half `recheck`, so that requests seldom find it due.
class AnswerCache {
public:
    struct Answer {
        std::string contentType;
        std::string body;
        int status = 200;
        bool keep = true; // false: an answer that does not come from the database alone (a file)
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Null clock: the steady clock. At most `maxEntries` answers of `maxBytes` in all are kept (more are
    // answered without being kept), so that made-up keys cannot grow the process.
    AnswerCache(Database& db, Clock clock = nullptr,
                std::chrono::milliseconds recheck = std::chrono::milliseconds(500), size_t maxEntries = 4096,
                size_t maxBytes = 64u << 20);
    ~AnswerCache();
    AnswerCache(const AnswerCache&) = delete;
    AnswerCache& operator=(const AnswerCache&) = delete;

    // The kept answer under `key` while the version is known to be current; never blocks on the
    // database. Null when the caller must go through Get.
    std::shared_ptr<const Answer> Fresh(const std::string& key);

    // The answer under `key`: kept, or made by `make` (which reads the database) and kept. Reads the
    // answer version first when it is due. Fails when the version or `make` fails; a failure is never kept.
    eng::Result<std::shared_ptr<const Answer>> Get(const std::string& key,
                                                   const std::function<eng::Result<Answer>()>& make);

    // Drops every kept answer; after this process's own writes.
    void Invalidate();

    // Answers served from here, and answers that had to be made, since the start (the console's live
    // page shows the hit rate).
    struct Stats {
        unsigned long long hits = 0;
        unsigned long long misses = 0;
    };
    Stats Counts() const;

private:
    using Entries = std::unordered_map<std::string, std::shared_ptr<const Answer>>;
    // What the threads of one shard serve kept answers from: the entries as they were when `published`
    // had this value. Held through a pointer of the shard's own, so that serving a kept answer (and
    // letting it go once written) touches no line that the other serving threads write.
    struct alignas(CacheLineBytes) View {
        std::mutex lock; // uncontended but for threads sharing a shard, and the drops
        unsigned long long published = 0;
        std::shared_ptr<const std::shared_ptr<const Entries>> entries;
    };
    struct alignas(CacheLineBytes) Counters {
        std::atomic<unsigned long long> hits{0};
        std::atomic<unsigned long long> misses{0};
    };
    long long Ticks() const;
    // Reads the version when the last good read is `dueTicks` old or older.
    eng::Result<void> Revalidate(long long dueTicks);

    Database& db;
    Clock clock;
    long long recheckTicks;
    size_t maxEntries;
    size_t maxBytes;

    // The entries, replaced whole (never changed in place) under entriesLock, so a view may keep them.
    std::mutex entriesLock;
    std::shared_ptr<const Entries> entries;     // under entriesLock
    size_t keptBytes = 0;                       // under entriesLock
    std::atomic<unsigned long long> dropped{0}; // raised whenever the entries are dropped
    alignas(CacheLineBytes) std::atomic<unsigned long long> published{1}; // raised whenever they change
    std::array<View, ThreadShardCount> views;
    std::array<Counters, ThreadShardCount> counters;
    alignas(CacheLineBytes) std::atomic<long long> checkedAt; // clock ticks of the last good version read
    std::mutex versionLock;                                   // one version read at a time
    std::optional<long long> version;

    std::thread refresher;
    std::mutex refresherLock;
    std::condition_variable refresherWake;
    bool stopping = false;
};

// Answers with a kept answer's status, type and bytes, sent from where they are kept.
void SendKept(std::shared_ptr<const AnswerCache::Answer> answer, HttpResponse& res);

} // namespace jjserver
