// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <new>

namespace jjserver {

// Counters and views that every serving thread touches on every request are kept once per thread (or a
// few threads) instead of once for all, each on its cache line, so that the threads do not take turns
// owning one line. Threads are numbered as they first ask; more threads than shards share shards, which
// stays correct (shards are atomic or locked) and only costs speed.
inline constexpr size_t ThreadShardCount = 16;
inline constexpr size_t CacheLineBytes = 64;

// This thread's shard, below ThreadShardCount.
size_t ThisThreadShard();

} // namespace jjserver
