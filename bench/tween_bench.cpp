// SPDX-License-Identifier: MIT
// Cost of the tween step in a world frame: 100 running tweens against the same world with none, and
// against one whose tweens have all ended (the service must cost nothing once they are gone).
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchImage : public eng::Graphic {
    JJ_COMPONENT(BenchImage)
};

constexpr int kObjects = 100;

// A world of kObjects objects, each a child of a holder (so world positions go through a parent) with a
// graphic and a grandchild graphic (so fades walk a small hierarchy).
std::vector<eng::SceneObject*> BuildObjects(eng::World& world) {
    auto* holder = world.CreateObject("holder");
    holder->transform().SetPosition({1, 2, 3});
    std::vector<eng::SceneObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto* go = world.CreateObject("item");
        go->SetParent(holder);
        go->AddComponent<BenchImage>();
        auto* label = world.CreateObject("label");
        label->SetParent(go);
        label->AddComponent<BenchImage>();
        objects.push_back(go);
    }
    return objects;
}

// One tween per object, the kinds the screens use, in equal shares.
void StartTweens(const std::vector<eng::SceneObject*>& objects, float time) {
    using eng::EaseType;
    using eng::Tween;
    for (size_t i = 0; i < objects.size(); ++i) {
        eng::SceneObject* go = objects[i];
        switch (i % 5) {
        case 0:
            Tween::MoveTo(go, {.y = -5, .time = time, .easetype = EaseType::Linear});
            break;
        case 1:
            Tween::MoveTo(go, {.x = 4, .y = 2, .time = time, .islocal = true});
            break;
        case 2:
            Tween::ScaleTo(go, {.x = 1, .y = 1, .time = time, .easetype = EaseType::Spring});
            break;
        case 3:
            Tween::RotateBy(go, {.x = 360, .time = time, .easetype = EaseType::Linear});
            break;
        default:
            Tween::FadeTo(go, 1, {.time = time, .ignoretimescale = true});
            break;
        }
    }
}

void BM_FrameWithoutTweens(benchmark::State& state) {
    eng::World world;
    BuildObjects(world);
    world.Frame();
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_FrameWithoutTweens);

void BM_FrameWith100RunningTweens(benchmark::State& state) {
    eng::World world;
    StartTweens(BuildObjects(world), 1e9f); // they outlast the run
    world.Frame();
    for (auto _ : state)
        world.Frame();
    state.counters["tweens"] = static_cast<double>(world.Get<eng::TweenService>().RunningCount());
}
BENCHMARK(BM_FrameWith100RunningTweens);

void BM_FrameAfter100TweensEnded(benchmark::State& state) {
    eng::World world;
    StartTweens(BuildObjects(world), 0.1f);
    for (int i = 0; i < 10; ++i)
        world.Frame();
    for (auto _ : state)
        world.Frame();
    state.counters["tweens"] = static_cast<double>(world.Get<eng::TweenService>().RunningCount());
}
BENCHMARK(BM_FrameAfter100TweensEnded);

} // namespace

BENCHMARK_MAIN();
