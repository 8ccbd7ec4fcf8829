// SPDX-License-Identifier: MIT
#pragma once
// The World owns its parts, each with a header of its own: the objects and their per-callback lists (here),
// the scenes and build order (SceneList.h), delayed calls (DelayedCalls.h) and routines (Routine.h), the
// services by stage (ServiceTable.h), the class registry and class-wide fields (ClassRegistry.h,
// ClassFields.h) and the current-world pointer (CurrentWorld.h). A file that uses one part includes it.
#include "platform/core/ClassDesc.h"
#include "platform/core/ClassFields.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/CurrentWorld.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/core/ServiceTable.h"
#include "platform/core/Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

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
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
        scenes_.Register(std::move(name), buildIndex, std::move(builder));
    }
    bool HasScene(std::string_view name) const { return scenes_.Has(name); }
    // Makes `names` the build list: each takes its position as build index; every other scene keeps loading
    // by name only. Another build of the app (a sample flow) brings its own list.
    void SetBuildOrder(const std::vector<std::string>& names) { scenes_.SetBuildOrder(names); }
    // The load happens at the end of the frame; an unknown scene is a logged error.
    void LoadScene(std::string_view name) { scenes_.Request(name); }
    void LoadScene(int buildIndex) { scenes_.Request(buildIndex); }
    // Loads at once (boot, tests).
    void LoadSceneNow(std::string_view name);
    void LoadSceneNow(int buildIndex);
    const Scene& activeScene() const { return scenes_.active(); }
    using SceneLoadedFn = SceneList::LoadedFn;
    Subscription OnSceneLoaded(SceneLoadedFn fn) { return scenes_.OnLoaded(std::move(fn)); }
    SceneList& scenes() { return scenes_; }

    // --- time ---
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RandomSource& random() { return random_; }

    // --- delayed calls by method name, on the scaled clock ---
    void CallLater(Component& target, std::string_view method, double delay, double repeat = -1);
    void CancelCalls(const Component& target, std::optional<std::string_view> method) {
        calls_.Cancel(target, method);
    }
    bool IsCallPending(const Component& target, std::string_view method) const {
        return calls_.IsPending(target, method);
    }
    size_t PendingCalls() const { return calls_.Pending(); }
    DelayedCalls& calls() { return calls_; }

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
        return services_.Add(std::make_unique<T>(*this));
    }
    // The service; one nobody created yet is made now (the engine modules' facades rely on it). Its place
    // in the frame is its declared kSlot either way, never the order of first use.
    template <class T> T& Get() {
        if (T* s = Find<T>()) return *s;
        return Create<T>();
    }
    template <class T> T* Find() const { return services_.Find<T>(); }
    ServiceTable& services() { return services_; }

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
    DelayedCalls calls_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    int building_ = 0;

    SceneList scenes_;
    ClassRegistry classes_;
    ClassFieldStore classFields_;
    ServiceTable services_;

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
