// SPDX-License-Identifier: MIT
// Stored settings: the cost of a frame that changes settings (SetInt then EndFrame), by durability and by
// how many keys change in the frame, against an idle frame and against reads.
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using eng::SettingsStore;

SettingsStore::Durability DurabilityOf(const benchmark::State& state) {
    return state.range(0) ? SettingsStore::Durability::PowerLoss : SettingsStore::Durability::ProcessCrash;
}

// range(0): 0 = ProcessCrash, 1 = PowerLoss. range(1): keys changed per frame.
// With one key per frame this is also what writing through on every set would cost.
void BM_SetIntEndFrame(benchmark::State& state) {
    testsupport::TempDir dir{"prefs-bench"};
    auto store = SettingsStore::Open(dir.path(), DurabilityOf(state));
    const int keys = static_cast<int>(state.range(1));
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k)
        names.push_back("Key" + std::to_string(k));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& name : names)
            store->SetInt(name, frame);
        store->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_SetIntEndFrame)
    ->ArgNames({"powerLoss", "keys"})
    ->Args({0, 1})
    ->Args({0, 10})
    ->Args({1, 1})
    ->Args({1, 10})
    ->UseRealTime() // the commit waits on I/O, which CPU time does not see
    ->Unit(benchmark::kMicrosecond);

// A frame that stores the value a key already holds (a coin count that did not move).
void BM_SetIntUnchangedEndFrame(benchmark::State& state) {
    testsupport::TempDir dir{"prefs-bench"};
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("Coins", 250);
    store->EndFrame();
    for (auto _ : state) {
        store->SetInt("Coins", 250);
        store->EndFrame();
    }
}
BENCHMARK(BM_SetIntUnchangedEndFrame);

void BM_EndFrameIdle(benchmark::State& state) {
    testsupport::TempDir dir{"prefs-bench"};
    auto store = SettingsStore::Open(dir.path());
    for (auto _ : state)
        store->EndFrame();
}
BENCHMARK(BM_EndFrameIdle);

// Reads among 200 stored keys (a full game's worth: coins, scores, twelve characters, flags).
void BM_GetInt(benchmark::State& state) {
    testsupport::TempDir dir{"prefs-bench"};
    auto store = SettingsStore::Open(dir.path());
    for (int k = 0; k < 200; ++k)
        store->SetInt("Player" + std::to_string(k), k);
    store->EndFrame();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(k % 2 ? "Player117" : "Missing", -1));
        ++k;
    }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    testsupport::TempDir dir{"prefs-bench"};
    auto store = SettingsStore::Open(dir.path());
    for (int k = 0; k < 200; ++k)
        store->SetString("Flag" + std::to_string(k), "true");
    store->EndFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString("Flag117"));
}
BENCHMARK(BM_GetString);

} // namespace

BENCHMARK_MAIN();
