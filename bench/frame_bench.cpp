// SPDX-License-Identifier: MIT
// The engine's cost per item at 1k, 10k and 100k items, so that a cost that grows with the world shows
// as a per-item figure that rises with the count: objects (a frame over idle objects, then destroying
// them all at once), components with a per-frame callback, running tweens and pending delayed calls.
// Each figure is nanoseconds per item; the last column is the 100k figure over the 1k one (aim: 1.3x).
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Spinner : public eng::Component {
    JJ_COMPONENT(Spinner)
public:
    float angle = 0;
    int pings = 0;
    void OnFrame() override { angle += eng::Time::deltaTime() * 100.0f; }
    JJ_METHOD(void, Ping)() { ++pings; }
};

// A component with no per-frame work: what most scene objects carry.
class Idle : public eng::Component {
    JJ_COMPONENT(Idle)
};

double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Frames enough to total about n * 200 item visits, at least 3.
int FramesFor(int n) {
    return std::max(3, 2'000'000 / n);
}

// Ten idle objects per parent, so the objects stand in a hierarchy as scene objects do.
std::vector<eng::SceneObject*> MakeObjects(eng::World& world, int n) {
    std::vector<eng::SceneObject*> out;
    out.reserve(static_cast<size_t>(n));
    eng::SceneObject* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        eng::SceneObject* o = world.CreateObject("o");
        o->AddComponent<Idle>();
        if (i % 10 == 0)
            parent = o;
        else
            o->SetParent(parent, false);
        out.push_back(o);
    }
    return out;
}

double ObjectsFrame(int n) {
    eng::World world;
    MakeObjects(world, n);
    world.Frame();
    const int frames = FramesFor(n);
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f)
        world.Frame();
    return Seconds(t0) * 1e9 / frames / n;
}

double ObjectsDestroy(int n) {
    eng::World world;
    auto objects = MakeObjects(world, n);
    world.Frame();
    auto t0 = Clock::now();
    for (auto* o : objects)
        if (!o->parent()) world.Destroy(o);
    world.Frame();
    return Seconds(t0) * 1e9 / n;
}

double ComponentsFrame(int n) {
    eng::World world;
    eng::SceneObject* holder = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) holder = world.CreateObject("h");
        holder->AddComponent<Spinner>();
    }
    world.Frame();
    const int frames = FramesFor(n);
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f)
        world.Frame();
    return Seconds(t0) * 1e9 / frames / n;
}

double TweensFrame(int n) {
    eng::World world;
    std::vector<eng::SceneObject*> targets;
    for (int i = 0; i < n; ++i) {
        targets.push_back(world.CreateObject("t"));
        eng::Tween::MoveTo(targets.back(), {.x = 5, .time = 1e6f});
    }
    world.Frame();
    const int frames = FramesFor(n);
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f)
        world.Frame();
    return Seconds(t0) * 1e9 / frames / n;
}

// Scheduling n delayed calls and running them all when they fall due.
double DelayedCalls(int n) {
    eng::World world;
    auto* s = world.CreateObject("s")->AddComponent<Spinner>();
    world.Frame();
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i)
        s->CallLater("Ping", 0.5f + static_cast<float>(i % 97) * 0.001f);
    while (s->pings < n)
        world.Frame();
    return Seconds(t0) * 1e9 / n;
}

void Row(const char* name, const std::function<double(int)>& measure) {
    // Best of three: the machine is shared and noisy.
    double at[3];
    const int counts[3] = {1'000, 10'000, 100'000};
    for (int k = 0; k < 3; ++k) {
        double best = 1e300;
        for (int r = 0; r < 3; ++r)
            best = std::min(best, measure(counts[k]));
        at[k] = best;
    }
    std::printf("  %-28s %10.2f %10.2f %10.2f %8.2fx\n", name, at[0], at[1], at[2], at[2] / at[0]);
}

} // namespace

int main() {
    std::printf("cost per item, ns            %10s %10s %10s %9s\n", "1k", "10k", "100k", "100k/1k");
    Row("frame, idle objects", ObjectsFrame);
    Row("destroy all objects", ObjectsDestroy);
    Row("frame, per-frame components", ComponentsFrame);
    Row("frame, running tweens", TweensFrame);
    Row("delayed calls, schedule+run", DelayedCalls);
    return 0;
}
