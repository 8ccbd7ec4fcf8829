// SPDX-License-Identifier: MIT
// The engine's cost per frame: an empty frame beside a scene of 1,000 components with per-frame
// callbacks, 100 pending delayed calls and 100 running tweens, measured in the same run.
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace {
class Spinner : public eng::Component {
    JJ_COMPONENT(Spinner)
public:
    float angle = 0;
    int pings = 0;
    void Update() override { angle += eng::Time::deltaTime() * 100.0f; }
    void Ping() { ++pings; }
    const eng::MethodTable* Methods() const override {
        static const eng::MethodTable table{eng::Method("Ping", &Spinner::Ping)};
        return &table;
    }
};

void EmptyFrame(benchmark::State& state) {
    eng::World world;
    for (auto _ : state) world.Frame();
}
BENCHMARK(EmptyFrame);

void BusyFrame(benchmark::State& state) {
    eng::World world;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i)
        spinners.push_back(world.CreateObject("o" + std::to_string(i))->AddComponent<Spinner>());
    world.Frame();
    int frame = 0;
    for (auto _ : state) {
        // Keep 100 delayed calls pending and 100 tweens running (the top-up is a few calls a frame).
        while (world.PendingInvokes() < 100) spinners[frame++ % 1000]->Invoke("Ping", 1.0f);
        for (int i = 0; i < 100; ++i) {
            eng::GameObject* target = &spinners[i]->gameObject();
            if (eng::Tween::Count(target) == 0)
                eng::Tween::MoveTo(target, {.x = static_cast<float>(frame % 7), .time = 0.5f});
        }
        world.Frame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BusyFrame);
} // namespace

BENCHMARK_MAIN();
