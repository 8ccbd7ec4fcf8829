// SPDX-License-Identifier: MIT
// The benchmark scene (a bottle launched from platform A onto a sinking platform B every 2 s), built
// once with the engine's ordinary parts and once on a bare Bullet world, run for the same number of
// ticks. Each run is a child process of its own, so each one's peak resident memory is its own.
//
//   bench_scene [--ticks N] [--runs R] [--only engine|bare]   (defaults: 600000 ticks, 5 runs of each)
// --only runs one side in this process, once, for a profiler (valgrind --tool=callgrind).
#include "bench/bench_scene_common.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace bench_scene;

namespace {

// Compares the time per tick and the memory of one scene built in two ways. main alternates the
// two sides through InChild, which forks, lets RunEngine or RunBare fill a RunResult and sends its
// raw bytes back through a pipe; a Series per side then gives the medians and minimums. That is
// why RunResult must stay plain data, with no pointers or strings. On the engine side
// BottleLauncher and PlatformMover drive the scene, and BareScene::Tick does the same steps by
// hand, so a change to one side needs its match on the other or the final poses part.
struct RunResult {
    double seconds = 0;    // wall clock over the ticks
    double cpuSeconds = 0; // this thread's CPU time over the ticks: not inflated on a busy machine
    // Subtracted from the peak in Series::added, to tell the scene's memory from what the process
    // held already.
    long startRssKb = 0;   // before the scene was built
    long peakRssKb = 0;    // VmHWM at the end
    long landings = 0;     // cycles that ended with the bottle on B
    // Counted when the next launch comes, so it is one less than the launches: with 120 ticks a
    // cycle, 600000 ticks launch 5000 times and score 4999.
    long cycles = 0;
    // Position x, y, z, then rotation x, y, z, w; main compares it byte for byte.
    float finalPose[7] = {};
};

// Finds the line that starts with the key and a colon, and reads the number after it; atol skips
// the blanks and stops before "kB". The colon keeps a key from matching a longer name that begins
// the same way. Gives 0 if no line matches.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return 0;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Counts the calling thread alone, so work that a library did on other threads would show in the
// wall time and not here.
double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---------------------------------------------------------------- the engine's scene

// Platform B's scripted move: placed per tick of the cycle the bottle's controller restarts.
class PlatformMover : public eng::Component {
    JJ_COMPONENT(PlatformMover)
public:
    // Takes the present time as tick 0 and places the platform at once, so that it starts together
    // with the bottle launched in the same call of Cycle.
    void Restart() {
        cycleStart_ = world().clock().time();
        running_ = true;
        Place(0);
    }
    void OnFrame() override {
        // Adding 0.5 before the cut rounds to the nearest tick: a quotient of 2.9999 from clock
        // rounding gives 3 and not 2.
        if (running_) Place(static_cast<long>((world().clock().time() - cycleStart_) / kStep + 0.5));
    }

private:
    void Place(long tick) { transform().SetPosition({kPlatformBX, PlatformBY(tick), 0}); }
    double cycleStart_ = 0;
    bool running_ = false;
};

// The bottle's controller: the 2 s cycle as a repeating delayed call, the airborne pull per frame,
// and "touching" counted from the contact callbacks.
class BottleLauncher : public eng::Component {
    JJ_COMPONENT(BottleLauncher)
public:
    // Both pointers are borrowed: the platform's mover and the result must outlive this component.
    BottleLauncher(PlatformMover* platformB, RunResult* stats) : platformB_(platformB), stats_(stats) {}
    void OnCreated() override {
        // RunEngine adds the Body before this component, so there is one to find.
        body_ = sceneObject().FindComponent<eng::Body>();
        // Half a tick early, so the clock's rounding can never push a cycle to the next frame.
        CallRepeating("Cycle", static_cast<float>(kStep / 2), static_cast<float>(kCycleTicks * kStep));
    }
    JJ_METHOD(void, Cycle)() {
        // The first call has no finished cycle to score; it just launches.
        if (started_) {
            // The position has to be read before the reset below, which moves the bottle back to
            // its start.
            eng::Vector3 p = transform().position();
            stats_->landings += OnPlatformB(p.x, p.y);
            ++stats_->cycles;
        }
        started_ = true;
        transform().SetPosition({kBottleStart[0], kBottleStart[1], kBottleStart[2]});
        transform().SetRotation(eng::Quaternion::Identity());
        body_->SetVelocity({kLaunch[0], kLaunch[1], kLaunch[2]});
        body_->SetAngularVelocity({});
        platformB_->Restart();
    }
    void OnFrame() override {
        // The pull acts only while nothing touches the bottle. The force is scaled by the frame
        // time, as BareScene::Tick scales it by kStepF; the two expressions must stay alike.
        if (touching_ == 0) body_->AddForce({0, -kExtraPull * eng::Time::deltaTime(), 0});
    }
    // A count and not a flag, because the bottle can touch more than one collider: if one of two
    // contacts ends, 1 is left and the bottle still counts as touching.
    void OnContactBegin(const eng::Collision&) override { ++touching_; }
    void OnContactEnd(const eng::Collision&) override { --touching_; }

private:
    PlatformMover* platformB_;
    RunResult* stats_;
    eng::Body* body_ = nullptr;
    int touching_ = 0;
    bool started_ = false;
};

eng::SceneObject* Platform(eng::World& world, const char* name, float x, float y) {
    eng::SceneObject* go = world.CreateObject(name);
    go->transform().SetPosition({x, y, 0});
    // The collider takes full edge lengths while the constants are half extents, hence the
    // doubling; btBoxShape in BareScene takes the halves as they are.
    auto* box = go->AddComponent<eng::BoxCollider>(
        eng::Vector3{kPlatformHalf[0] * 2, kPlatformHalf[1] * 2, kPlatformHalf[2] * 2});
    box->SetMaterial({kFriction, kRestitution});
    return go;
}

// Memory is read before the world exists and the clocks start after the scene is built, so
// construction counts in the memory growth but not in the time per tick.
RunResult RunEngine(long ticks) {
    RunResult r;
    r.startRssKb = StatusKb("VmRSS");
    eng::World world;
    world.Get<eng::PhysicsWorld>().SetGravity({0, kGravity, 0});
    Platform(world, "PlatformA", 0, 0);
    eng::SceneObject* b = Platform(world, "PlatformB", kPlatformBX, PlatformBY(0));
    // Kinematic, so the script alone moves platform B and the bottle's impact cannot push it.
    b->AddComponent<eng::Body>()->SetKinematic(true);
    auto* mover = b->AddComponent<PlatformMover>();

    eng::SceneObject* bottle = world.CreateObject("Bottle");
    bottle->tag = "Player";
    bottle->transform().SetPosition({kBottleStart[0], kBottleStart[1], kBottleStart[2]});
    auto* shape = bottle->AddComponent<eng::BoxCollider>(
        eng::Vector3{kBottleHalf[0] * 2, kBottleHalf[1] * 2, kBottleHalf[2] * 2});
    shape->SetMaterial({kFriction, kRestitution});
    auto* body = bottle->AddComponent<eng::Body>();
    body->SetMass(kBottleMass);
    // The counterpart of setLinearFactor(1, 1, 0) on the bare side: the bottle stays in the plane
    // of the platforms.
    body->SetConstraints(eng::BodyConstraints::LockMoveZ);
    // The counterpart of DISABLE_DEACTIVATION; a bottle that fell asleep would save work on one
    // side only and spoil the comparison.
    body->SetCanSleep(false);
    bottle->AddComponent<BottleLauncher>(mover, &r);

    double c0 = CpuNow();
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < ticks; ++i)
        world.Frame(kStep);
    auto t1 = std::chrono::steady_clock::now();
    r.cpuSeconds = CpuNow() - c0;
    r.seconds = Seconds(t0, t1);
    eng::Vector3 p = bottle->transform().position();
    eng::Quaternion q = bottle->transform().rotation();
    float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    std::copy(pose, pose + 7, r.finalPose);
    r.peakRssKb = StatusKb("VmHWM");
    return r;
}

// ---------------------------------------------------------------- the same on bare Bullet

struct BareScene {
    // The order of these members matters: the world is given pointers to the four parts above it,
    // so they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape platformShape{btVector3(kPlatformHalf[0], kPlatformHalf[1], kPlatformHalf[2])};
    btBoxShape bottleShape{btVector3(kBottleHalf[0], kBottleHalf[1], kBottleHalf[2])};
    // Owns the bodies; platformB and bottle point into the same set and are not deleted
    // separately.
    std::vector<btRigidBody*> bodies;
    btRigidBody* platformB = nullptr;
    btRigidBody* bottle = nullptr;

    // Makes a body but leaves adding it to the world to the caller, who first sets its flags. Mass
    // 0 means an immovable body in Bullet, which needs no inertia. There is no motion state, so
    // poses are read from and written to the body itself.
    btRigidBody* Add(btCollisionShape* shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = kFriction;
        info.m_restitution = kRestitution;
        auto* body = new btRigidBody(info);
        bodies.push_back(body);
        return body;
    }

    BareScene() {
        world.setGravity(btVector3(0, kGravity, 0));
        btRigidBody* a = Add(&platformShape, 0, btVector3(0, 0, 0));
        world.addRigidBody(a);
        platformB = Add(&platformShape, 0, btVector3(kPlatformBX, PlatformBY(0), 0));
        // A kinematic body gets its velocity from the change of its pose, so the bottle meets a
        // moving surface; a plain static body would count as standing still.
        platformB->setCollisionFlags(platformB->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        platformB->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(platformB);
        bottle = Add(&bottleShape, kBottleMass, btVector3(kBottleStart[0], kBottleStart[1], kBottleStart[2]));
        bottle->setLinearFactor(btVector3(1, 1, 0));
        bottle->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bottle);
    }
    ~BareScene() {
        // Runs while world and the shapes still exist. Each body leaves the world before it is
        // deleted, since the world holds bare pointers to its bodies.
        for (btRigidBody* b : bodies) {
            world.removeRigidBody(b);
            delete b;
        }
    }

    bool BottleTouches() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can exist for a pair that is merely near, with no contact point in it, so
            // the number of contacts has to be tested too.
            if (m->getNumContacts() > 0 && (m->getBody0() == bottle || m->getBody1() == bottle)) return true;
        }
        return false;
    }

    // One tick by hand: score and relaunch at the start of a cycle, place platform B, apply the
    // pull, then step. The cycle's tick is the remainder: with 120 ticks a cycle, tick 250 is tick
    // 10 of the third cycle.
    void Tick(long i, RunResult& r) {
        const long c = i % kCycleTicks;
        if (c == 0) {
            if (i > 0) {
                const btVector3& p = bottle->getWorldTransform().getOrigin();
                r.landings += OnPlatformB(p.x(), p.y());
                ++r.cycles;
            }
            btTransform start(btQuaternion::getIdentity(),
                              btVector3(kBottleStart[0], kBottleStart[1], kBottleStart[2]));
            bottle->setWorldTransform(start);
            // Bullet keeps a second pose for interpolation; without this it would still hold the
            // place where the last cycle ended.
            bottle->setInterpolationWorldTransform(start);
            bottle->setLinearVelocity(btVector3(kLaunch[0], kLaunch[1], kLaunch[2]));
            bottle->setAngularVelocity(btVector3(0, 0, 0));
            bottle->activate(true);
        }
        platformB->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(kPlatformBX, PlatformBY(c), 0)));
        // Must come before the step, which uses the force and then clears it. The contacts are
        // those the previous step left behind.
        if (!BottleTouches()) bottle->applyCentralForce(btVector3(0, -kExtraPull * kStepF, 0));
        // The time passed equals the fixed step and one substep is allowed, so each call advances
        // the world by just one step.
        world.stepSimulation(kStepF, 1, kStepF);
    }
};

// Takes its memory and clock readings at the same points as RunEngine, so the two results can be
// set against each other.
RunResult RunBare(long ticks) {
    RunResult r;
    r.startRssKb = StatusKb("VmRSS");
    BareScene scene;
    double c0 = CpuNow();
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < ticks; ++i)
        scene.Tick(i, r);
    auto t1 = std::chrono::steady_clock::now();
    r.cpuSeconds = CpuNow() - c0;
    r.seconds = Seconds(t0, t1);
    const btTransform& t = scene.bottle->getWorldTransform();
    // Normalised as an engine Transform stores it, so that equal Bullet states compare equal.
    eng::Quaternion q =
        eng::Quaternion{t.getRotation().x(), t.getRotation().y(), t.getRotation().z(), t.getRotation().w()}
            .Normalized();
    float pose[7] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x, q.y, q.z, q.w};
    std::copy(pose, pose + 7, r.finalPose);
    r.peakRssKb = StatusKb("VmHWM");
    return r;
}

// ---------------------------------------------------------------- the harness

RunResult InChild(bool engine, long ticks) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    // Text still in the buffers would be copied into the child and could come out twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(fds[0]);
        RunResult r = engine ? RunEngine(ticks) : RunBare(ticks);
        // The struct is far smaller than a pipe's atomic write size, so one write and one read
        // carry it whole. Both ends are the same program, so the layout agrees.
        ssize_t w = write(fds[1], &r, sizeof r);
        _exit(w == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies before writing makes read return 0;
    // otherwise the read would wait for ever.
    close(fds[1]);
    RunResult r;
    ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Needs both a whole result and a clean exit. One failed run ends the benchmark, so no median
    // is taken over fewer runs than asked for.
    if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_scene: the %s run failed\n", engine ? "engine" : "bare");
        std::exit(1);
    }
    return r;
}

// Sorts its own copy, so the caller's runs keep their order for printing. An even count takes the
// mean of the middle two: 1, 2, 3, 4 gives 2.5. The list must not be empty, which main ensures by
// refusing fewer than one run.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    std::vector<RunResult> runs;
    std::vector<double> usPerTick, cpuUsPerTick;
    double median() const { return Median(usPerTick); }
    double cpuMedian() const { return Median(cpuUsPerTick); }
    // The run least disturbed by other load, shown beside the median as a second view of the cost.
    double cpuMin() const { return *std::min_element(cpuUsPerTick.begin(), cpuUsPerTick.end()); }
    long peak() const {
        long p = 0;
        for (auto& r : runs)
            p = std::max(p, r.peakRssKb);
        return p;
    }
    // The largest growth within a single run, each against its own start: runs going from 5000 to
    // 9000 and from 6000 to 9500 kB give 4000, not 4500.
    long added() const {
        long a = 0;
        for (auto& r : runs)
            a = std::max(a, r.peakRssKb - r.startRssKb);
        return a;
    }
};

void Print(const char* name, const Series& s) {
    std::printf("%-7s wall %7.3f us/tick (runs", name, s.median());
    for (double u : s.usPerTick)
        std::printf(" %.3f", u);
    std::printf(")   cpu %7.3f us/tick (min %.3f)   peak RSS %ld kB (scene +%ld kB)\n", s.cpuMedian(),
                s.cpuMin(), s.peak(), s.added());
}

} // namespace

int main(int argc, char** argv) {
    long ticks = 600000;
    int runs = 5;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ticks" && i + 1 < argc)
            ticks = std::atol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--ticks N] [--runs R] [--only engine|bare]\n", argv[0]);
            return 2;
        }
    }
    // atol and atoi give 0 for text that is no number, so a mistyped count is refused here as
    // well.
    if (ticks <= 0 || runs <= 0 || (!only.empty() && only != "engine" && only != "bare")) {
        std::fprintf(stderr, "bench_scene: --ticks and --runs must be positive; --only is engine or bare\n");
        return 2;
    }
    if (!only.empty()) {
        RunResult r = only == "engine" ? RunEngine(ticks) : RunBare(ticks);
        std::printf("%s: wall %.3f us/tick, cpu %.3f us/tick, peak RSS %ld kB\n", only.c_str(),
                    r.seconds * 1e6 / static_cast<double>(ticks),
                    r.cpuSeconds * 1e6 / static_cast<double>(ticks), r.peakRssKb);
        return 0;
    }
    std::printf(
        "bench_scene: %ld ticks of 1/60 s, %d runs each of the engine and of bare Bullet %d, alternating\n",
        ticks, runs, btGetVersion());
    Series engine, bare;
    for (int i = 0; i < runs; ++i) {
        // The sides take turns, so a slow change in the machine's load or clock speed falls on
        // both and not on one.
        for (bool isEngine : {true, false}) {
            RunResult r = InChild(isEngine, ticks);
            Series& s = isEngine ? engine : bare;
            s.runs.push_back(r);
            // Seconds over the whole run become microseconds per tick: 3 s over 600000 ticks is 5
            // us.
            s.usPerTick.push_back(r.seconds * 1e6 / static_cast<double>(ticks));
            s.cpuUsPerTick.push_back(r.cpuSeconds * 1e6 / static_cast<double>(ticks));
        }
    }
    Print("engine", engine);
    Print("bare", bare);
    std::printf("ratio engine/bare: wall %.3f, cpu %.3f (medians), cpu %.3f (minimums)\n",
                engine.median() / bare.median(), engine.cpuMedian() / bare.cpuMedian(),
                engine.cpuMin() / bare.cpuMin());
    std::printf("peak RSS engine/bare: %ld / %ld kB (the scene itself: +%ld / +%ld kB)\n", engine.peak(),
                bare.peak(), engine.added(), bare.added());

    // Both builds should play the very same scene.
    const RunResult& e = engine.runs.front();
    const RunResult& b = bare.runs.front();
    // Compares bits and not values, so even 0.0 against -0.0 counts as a difference. A mismatch is
    // printed with both poses but does not change the exit code.
    bool same = std::memcmp(e.finalPose, b.finalPose, sizeof e.finalPose) == 0;
    std::printf("scene check: landings on B engine %ld/%ld, bare %ld/%ld; final bottle pose %s\n", e.landings,
                e.cycles, b.landings, b.cycles, same ? "bit-identical" : "differs");
    if (!same) {
        std::printf("  engine (%g %g %g | %g %g %g %g)\n  bare   (%g %g %g | %g %g %g %g)\n", e.finalPose[0],
                    e.finalPose[1], e.finalPose[2], e.finalPose[3], e.finalPose[4], e.finalPose[5],
                    e.finalPose[6], b.finalPose[0], b.finalPose[1], b.finalPose[2], b.finalPose[3],
                    b.finalPose[4], b.finalPose[5], b.finalPose[6]);
    }
    return 0;
}
