// SPDX-License-Identifier: MIT
#include "server/ThreadShards.h"

#include <atomic>

namespace jjserver {

// Numbers threads in order of first call, so with sixteen shards the seventeenth thread shares
// shard 0.
size_t ThisThreadShard() {
    static std::atomic<size_t> next{0};
    thread_local const size_t shard = next.fetch_add(1, std::memory_order_relaxed) % ThreadShardCount;
    return shard;
}

} // namespace jjserver
