// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/ClassDesc.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

// Handle to a listener subscription; dropping it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancel_) cancel_();
        cancel_ = {};
    }

private:
    std::function<void()> cancel_;
};

// One running app: its objects, scenes, clocks, delayed calls, routines and engine services. Everything
// runs on the main thread. Exactly one World is current at a time (the one made last and still alive);
// game code reaches it through the static facades (Time, Scenes, Random ...).
class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- objects ---
    // A new, empty object in the active scene. It goes live (OnCreated, OnEnabled) at once unless a scene or
    // template is being built, in which case it goes live when building ends.
    SceneObject* CreateObject(std::string name);
    SceneObject* Spawn(const Template& t, Vector3 position, Quaternion rotation);
    SceneObject* Spawn(const Template& t);
    // Takes effect at the end of the frame; the object and its children go, with their components.
    void Destroy(SceneObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void KeepAcrossScenes(SceneObject* object);
    // Active objects only, like the game code expects.
    SceneObject* Find(std::string_view name) const;
    // Any object, shown or not, by name: active scene first, then the surviving ones.
    SceneObject* FindAny(std::string_view name) const;
    // Every object in creation order (destroyed ones are gone from it at the end of their frame).
    class ObjectRange {
    public:
        using List = std::vector<std::unique_ptr<SceneObject>>;
        class Iterator {
        public:
            Iterator(List::const_iterator at, List::const_iterator end) : at_(at), end_(end) { Skip(); }
            const std::unique_ptr<SceneObject>& operator*() const { return *at_; }
            Iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

        private:
            void Skip() {
                while (at_ != end_ && !*at_)
                    ++at_;
            }
            List::const_iterator at_, end_;
        };
        explicit ObjectRange(const List& list) : list_(list) {}
        Iterator begin() const { return {list_.begin(), list_.end()}; }
        Iterator end() const { return {list_.end(), list_.end()}; }

    private:
        const List& list_;
    };
    ObjectRange objects() const { return ObjectRange(objects_); }
    template <class T> T* FindComponent() const {
        for (auto& o : objects_)
            if (o && !o->IsDestroying() && o->IsShown())
                if (auto* c = o->FindComponent<T>()) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && !o->IsDestroying() && (includeInactive || o->IsShown()))
                for (auto& c : o->components())
                    if (auto* t = ComponentCast<T>(c.get()); t && !t->IsDestroying()) out.push_back(t);
        return out;
    }

    // --- scenes ---
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Makes `names` the build list: each takes its position as build index; every other scene keeps loading
    // by name only. Another build of the app (a sample flow) brings its own list.
    void SetBuildOrder(const std::vector<std::string>& names);
    // The load happens at the end of the frame; an unknown scene is a logged error.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Loads at once (boot, tests).
    void LoadSceneNow(std::string_view name);
    void LoadSceneNow(int buildIndex);
    const Scene& activeScene() const { return activeScene_; }
    using SceneLoadedFn = std::function<void(const Scene&, LoadSceneMode)>;
    Subscription OnSceneLoaded(SceneLoadedFn fn);

    // --- time ---
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RandomSource& random() { return random_; }

    // --- delayed calls by method name, on the scaled clock ---
    void CallLater(Component& target, std::string_view method, double delay, double repeat = -1);
    void CancelCalls(const Component& target, std::optional<std::string_view> method);
    bool IsCallPending(const Component& target, std::string_view method) const;
    size_t PendingCalls() const { return pendingCalls_ + (dueCalls_.size() - dueNext_); }

    RoutineRunner& routines() { return routines_; }

    // --- classes ---
    // The classes known by name (inspection, calls by name) and their class-wide fields.
    ClassRegistry& classes() { return classes_; }
    ClassFieldStore& classFields() { return classFields_; }

    // --- services ---
    // Makes the service now; it must not exist yet. Its place in the frame is its declared kSlot.
    template <class T> T& Create() {
        static_assert(
            requires { T::kSlot; }, "Declare where the service works in the frame: static constexpr "
                                    "eng::ServiceSlot kSlot{eng::FrameStage::Input, rank} (FrameStage::None "
                                    "for a service the frame never calls).");
        JJ_ASSERT(!Find<T>(), "This service exists already: use World::Get to reach it.");
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        AddService(ServiceIndex<T>(), std::move(s), T::kSlot);
        return ref;
    }
    // The service; one nobody created yet is made now (the engine modules' facades rely on it). Its place
    // in the frame is its declared kSlot either way, never the order of first use.
    template <class T> T& Get() {
        if (T* s = Find<T>()) return *s;
        return Create<T>();
    }
    template <class T> T* Find() const {
        const size_t i = ServiceIndex<T>();
        return i < servicesByType_.size() ? static_cast<T*>(servicesByType_[i]) : nullptr;
    }

    // --- the frame ---
    // Runs one frame of unscaledDt seconds (see docs/architecture.md for the order).
    void Frame(double unscaledDt = Clock::kFixedStep);
    // Delivers a focus change to every live component (next frame's input stage in the app).
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    bool quitRequested = false;
    std::function<void()> onQuit;

    // Building a scene or template: objects go live together when the outermost build ends.
    void BeginBuild() { ++building_; }
    void EndBuild();

private:
    friend class SceneObject;
    friend class Component;
    struct Invocation {
        Ref<Component> target;
        std::string method;
        double due;
        double repeat;
        uint64_t seq;
    };
    // The order calls due on one frame fire in.
    struct InvocationEarlier {
        bool operator()(const Invocation& a, const Invocation& b) const {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        }
    };
    void Schedule(Invocation inv);

    void GoLive(SceneObject& o);
    // The per-callback lists: the components whose class overrides the callback, in the order the frame
    // calls them (object creation order, then the object's own order). Null where one was destroyed.
    enum CallbackList { kFrameList, kGuiList, kFocusList, kPauseList, kListCount };
    struct ComponentList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    void ListComponent(Component& c);
    void UnlistComponent(Component& c);
    void InsertSorted(CallbackList which, Component& c);
    void Compact(CallbackList which);
    // While a list is walked, components attached wait in pendingList_ and holes stay.
    struct ListWalk {
        explicit ListWalk(World& w) : world(w) { ++world.walkingLists_; }
        ~ListWalk();
        ListWalk(const ListWalk&) = delete;
        ListWalk& operator=(const ListWalk&) = delete;
        World& world;
    };
    void CompactObjects();
    void CallOnCreated(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c) { pendingStart_.push_back(&c); }
    void RunStarts();
    void RunUpdates();
    void RunImmediateGui();
    void RunInvokes();
    void RunStage(FrameStage stage);
    // Each service class gets a small number on first use, process-wide, so that finding a service is an
    // index into servicesByType_ (game code asks for services many times a frame).
    static size_t NextServiceIndex();
    template <class T> static size_t ServiceIndex() {
        static const size_t index = NextServiceIndex();
        return index;
    }
    void AddService(size_t typeIndex, std::unique_ptr<Service> service, ServiceSlot slot);
    void FinishDestroys();
    void DoSceneLoad(const std::string& name);
    void MarkDestroy(SceneObject& o);

    uint64_t transformStamps_ = 0; // the counter the objects' Transforms stamp their changes with
    Clock clock_;
    RandomSource random_;
    RoutineRunner routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order; null where one was destroyed
    size_t objectHoles_ = 0;
    uint64_t objectSeq_ = 0;
    uint64_t componentSeq_ = 0;
    ComponentList lists_[kListCount];
    std::vector<Component*> pendingList_;
    int walkingLists_ = 0;
    std::vector<Ref<SceneObject>> pendingLive_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    // Pending delayed calls by the slot of game time they fall due in (kCallSlotsPerSecond to a second),
    // each slot in scheduling order, so a call costs the same to schedule and run however many wait.
    std::map<int64_t, std::vector<Invocation>> callSlots_;
    size_t pendingCalls_ = 0;          // calls in callSlots_
    std::vector<Invocation> dueCalls_; // the calls this frame fires, in order; cleared when done
    size_t dueNext_ = 0;               // the next of them to fire
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t invokeSeq_ = 0;
    int building_ = 0;

    struct SceneDef {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    std::vector<SceneDef> scenes_;
    Scene activeScene_;
    std::optional<std::string> pendingScene_;
    std::map<uint64_t, SceneLoadedFn> sceneListeners_;
    uint64_t listenerSeq_ = 0;

    ClassRegistry classes_;
    ClassFieldStore classFields_;
    struct OwnedService {
        size_t typeIndex;
        std::unique_ptr<Service> service;
    };
    std::vector<OwnedService> services_;   // creation order, for destruction in reverse
    std::vector<Service*> servicesByType_; // by ServiceIndex; null for a class not made in this world
    std::vector<Service*> serviceOrder_;   // creation order
    struct StageEntry {
        int rank;
        Service* service;
    };
    std::vector<StageEntry> stageServices_[kFrameStageCount]; // by rank

    World* previous_ = nullptr;
};

// The game clock, as game code reads it.
struct Time {
    static float time() { return static_cast<float>(World::Current().clock().time()); }
    static float deltaTime() { return World::Current().clock().deltaTime(); }
    static float unscaledTime() { return static_cast<float>(World::Current().clock().unscaledTime()); }
    static float unscaledDeltaTime() { return World::Current().clock().unscaledDeltaTime(); }
    static float timeScale() { return World::Current().clock().timeScale(); }
    static void SetTimeScale(float s) { World::Current().clock().SetTimeScale(s); }
    static uint64_t frameCount() { return World::Current().clock().frameCount(); }
};

} // namespace eng
