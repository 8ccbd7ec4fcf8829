// SPDX-License-Identifier: MIT
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace eng {
namespace {
// The World the static accessors reach (Time, Scenes, class-wide fields): the one whose frame or scene
// load is running, otherwise the one made last and still alive.
World* gCurrent = nullptr;

struct CurrentScope {
    explicit CurrentScope(World* w) : previous(std::exchange(gCurrent, w)) {}
    ~CurrentScope() { gCurrent = previous; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
    World* previous;
};
} // namespace

World::World(uint64_t seed) : random_(seed), routines_(*this) {
    previous_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    routines_.StopAll();
    // Objects first (their components may still use services), children with their roots.
    destroyQueue_.clear();
    for (auto& o : objects_)
        if (o && !o->parent()) {
            MarkDestroy(*o);
            destroyQueue_.push_back(o.get());
        }
    FinishDestroys();
    objects_.clear();
    // Each one is unreachable while it goes, as the others' destructors may still look for services.
    while (!services_.empty()) {
        OwnedService last = std::move(services_.back());
        services_.pop_back();
        servicesByType_[last.typeIndex] = nullptr;
        last.service.reset();
    }
    serviceOrder_.clear();
    for (auto& list : stageServices_)
        list.clear();
    classFields_.Clear();
    if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    JJ_ASSERT(gCurrent, "No World exists: create an eng::World (the app or the test fixture does) first.");
    return *gCurrent;
}

World* World::CurrentOrNull() {
    return gCurrent;
}

World& CurrentWorld() {
    return World::Current();
}
ClassFieldStore& ClassFields(World& world) {
    return world.classFields();
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    o->seq_ = ++objectSeq_;
    o->index_ = objects_.size() - 1;
    if (building_ > 0)
        pendingLive_.push_back(o);
    else
        GoLive(*o);
    return o;
}

SceneObject* World::Spawn(const Template& t, Vector3 position, Quaternion rotation) {
    JJ_ASSERT(t.build, "Spawn needs a template with a build function.");
    BeginBuild();
    SceneObject* o = t.build(*this);
    if (o) {
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
    }
    EndBuild();
    return o;
}

SceneObject* World::Spawn(const Template& t) {
    JJ_ASSERT(t.build, "Spawn needs a template with a build function.");
    BeginBuild();
    SceneObject* o = t.build(*this);
    EndBuild();
    return o;
}

void World::EndBuild() {
    JJ_ASSERT(building_ > 0, "EndBuild without BeginBuild.");
    if (--building_ > 0) return;
    auto pending = std::move(pendingLive_);
    pendingLive_.clear();
    for (auto& r : pending)
        if (SceneObject* o = r.Get()) GoLive(*o);
}

void World::GoLive(SceneObject& o) {
    o.live_ = true;
    if (!o.IsShown()) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        CallOnCreated(c);
        if (c.enabled_) EnableComponent(c);
    }
}

void World::CallOnCreated(Component& c) {
    if (c.createdCalled_ || c.destroying_) return;
    c.createdCalled_ = true;
    c.OnCreated();
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroying_ || !c.enabled_) return;
    c.enabledCalled_ = true;
    c.OnEnabled();
    if (!c.started_) QueueStart(c);
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisabled();
}

void World::MarkDestroy(SceneObject& o) {
    o.destroying_ = true;
    for (Transform* child : o.transform().children())
        MarkDestroy(child->sceneObject());
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) {
        // A delayed destroy is a delayed call owned by the world.
        delayedDestroys_.push_back({object, clock_.time() + delaySeconds});
        return;
    }
    if (object->destroying_) return;
    MarkDestroy(*object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    componentDestroyQueue_.push_back(component);
}

void World::KeepAcrossScenes(SceneObject* object) {
    if (!object) return;
    SceneObject* root = &object->transform().root()->sceneObject();
    root->surviveSceneLoads = true;
}

void World::FinishDestroys() {
    // Callbacks below may destroy more; keep going until nothing is queued. Each destroyed object costs the
    // same however many others the world holds.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            DisableComponent(*c);
            routines_.StopOwnedBy(*c);
            if (c->createdCalled_) c->OnDestroyed();
            UnlistComponent(*c);
            c->owner_->RemoveDestroyedComponents();
        }
        auto roots = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<SceneObject*> doomed;
        std::vector<SceneObject*> stack;
        for (SceneObject* root : roots) {
            stack.push_back(root);
            while (!stack.empty()) {
                SceneObject* g = stack.back();
                stack.pop_back();
                if (g->doomed_) continue;
                g->doomed_ = true;
                doomed.push_back(g);
                for (Transform* child : g->transform().children())
                    stack.push_back(&child->sceneObject());
            }
        }
        for (SceneObject* g : doomed)
            for (auto& c : g->components_) {
                c->destroying_ = true;
                DisableComponent(*c);
                routines_.StopOwnedBy(*c);
                if (c->createdCalled_) c->OnDestroyed();
            }
        // Only a parent that stays needs to let go of its child; the rest go together.
        for (SceneObject* g : doomed) {
            if (SceneObject* up = g->parent(); up && !up->doomed_) g->transform().SetParent(nullptr, false);
            g->transform().ForgetFamily();
            for (auto& c : g->components_)
                UnlistComponent(*c);
        }
        // Deleted in creation order, as the objects were made (engine modules unregister in that order).
        std::sort(doomed.begin(), doomed.end(),
                  [](const SceneObject* a, const SceneObject* b) { return a->seq_ < b->seq_; });
        for (SceneObject* g : doomed) {
            objects_[g->index_].reset();
            ++objectHoles_;
        }
        if (objectHoles_ > 16 && objectHoles_ * 2 > objects_.size()) CompactObjects();
    }
}

void World::CompactObjects() {
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    for (size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->index_ = i;
    objectHoles_ = 0;
}

// ---------------------------------------------------------------- per-callback lists

namespace {
bool CallsBefore(uint64_t aObject, uint64_t bObject, uint64_t aSeq, uint64_t bSeq) {
    return aObject != bObject ? aObject < bObject : aSeq < bSeq;
}
} // namespace

void World::ListComponent(Component& c) {
    if (c.seq_ == 0) c.seq_ = ++componentSeq_;
    if (walkingLists_ > 0) {
        pendingList_.push_back(&c);
        return;
    }
    const std::type_info* of = nullptr;
    uint32_t mask = c.CallbackMask(of);
    if (*of != typeid(c)) mask = Component::kAllCallbacks; // a subclass that did not describe itself
    for (int k = 0; k < kListCount; ++k)
        if (mask & (1u << k)) InsertSorted(static_cast<CallbackList>(k), c);
}

void World::InsertSorted(CallbackList which, Component& c) {
    ComponentList& list = lists_[which];
    auto before = [](const Component* a, const Component* b) {
        return CallsBefore(a->owner_->seq_, b->owner_->seq_, a->seq_, b->seq_);
    };
    if (list.items.empty() || (list.items.back() && before(list.items.back(), &c))) {
        list.items.push_back(&c); // the usual case: a component of the newest object
        c.listSlot_[which] = static_cast<uint32_t>(list.items.size());
        return;
    }
    Compact(which);
    auto at = std::upper_bound(list.items.begin(), list.items.end(), &c,
                               [&](const Component* a, const Component* b) { return before(a, b); });
    at = list.items.insert(at, &c);
    for (auto it = at; it != list.items.end(); ++it)
        (*it)->listSlot_[which] = static_cast<uint32_t>(it - list.items.begin() + 1);
}

void World::UnlistComponent(Component& c) {
    std::erase(pendingList_, &c);
    for (int k = 0; k < kListCount; ++k) {
        uint32_t& slot = c.listSlot_[k];
        if (slot == 0) continue;
        ComponentList& list = lists_[k];
        list.items[slot - 1] = nullptr;
        ++list.holes;
        slot = 0;
        if (walkingLists_ == 0 && list.holes > 16 && list.holes * 2 > list.items.size())
            Compact(static_cast<CallbackList>(k));
    }
}

void World::Compact(CallbackList which) {
    ComponentList& list = lists_[which];
    if (list.holes == 0) return;
    std::erase(list.items, nullptr);
    for (size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->listSlot_[which] = static_cast<uint32_t>(i + 1);
    list.holes = 0;
}

World::ListWalk::~ListWalk() {
    if (--world.walkingLists_ > 0 || world.pendingList_.empty()) return;
    auto pending = std::move(world.pendingList_);
    world.pendingList_.clear();
    for (Component* c : pending)
        world.ListComponent(*c);
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->name == name && !o->destroying_ && o->IsShown()) return o.get();
    return nullptr;
}

SceneObject* World::FindAny(std::string_view name) const {
    for (int pass = 0; pass < 2; ++pass)
        for (auto& o : objects_) {
            if (!o) continue;
            bool surviving = o->transform().root()->sceneObject().surviveSceneLoads;
            if (o->name == name && !o->destroying_ && surviving == (pass == 1)) return o.get();
        }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    std::erase_if(scenes_, [&](const SceneDef& d) { return d.name == name; });
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

void World::SetBuildOrder(const std::vector<std::string>& names) {
    for (auto& d : scenes_) {
        auto it = std::find(names.begin(), names.end(), d.name);
        d.buildIndex = it == names.end() ? -1 : static_cast<int>(it - names.begin());
        if (d.name == activeScene_.name) activeScene_.buildIndex = d.buildIndex;
    }
}

bool World::HasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneDef& d) { return d.name == name; });
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered. Register it with "
                   "World::RegisterScene first.");
        return;
    }
    pendingScene_ = std::string(name);
}

void World::LoadScene(int buildIndex) {
    for (const auto& d : scenes_)
        if (buildIndex >= 0 && d.buildIndex == buildIndex) {
            pendingScene_ = d.name;
            return;
        }
    Log::Error("Cannot load scene: invalid scene build index " + std::to_string(buildIndex) + ".");
}

void World::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        LoadScene(name); // logs the error
        return;
    }
    DoSceneLoad(std::string(name));
}

void World::LoadSceneNow(int buildIndex) {
    for (const auto& d : scenes_)
        if (d.buildIndex == buildIndex) {
            std::string name = d.name;
            DoSceneLoad(name);
            return;
        }
    LoadScene(buildIndex); // logs the error
}

void World::DoSceneLoad(const std::string& name) {
    CurrentScope current(this);
    auto def =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneDef& d) { return d.name == name; });
    if (def == scenes_.end()) return;
    SceneBuilder builder = def->builder;
    Scene scene{def->name, def->buildIndex};

    for (auto& o : objects_)
        if (o && !o->parent() && !o->surviveSceneLoads && !o->destroying_) {
            MarkDestroy(*o);
            destroyQueue_.push_back(o.get());
        }
    FinishDestroys();
    for (auto it = callSlots_.begin(); it != callSlots_.end();) {
        pendingCalls_ -= std::erase_if(it->second, [](const Invocation& i) { return !i.target; });
        it = it->second.empty() ? callSlots_.erase(it) : std::next(it);
    }
    for (Service* s : serviceOrder_)
        s->OnSceneUnload(*this);

    activeScene_ = scene;
    BeginBuild();
    builder(*this);
    EndBuild();
    auto listeners = sceneListeners_;
    for (auto& [id, fn] : listeners)
        if (sceneListeners_.count(id)) fn(activeScene_, LoadSceneMode::Single);
}

Subscription World::OnSceneLoaded(SceneLoadedFn fn) {
    uint64_t id = ++listenerSeq_;
    sceneListeners_[id] = std::move(fn);
    return Subscription([this, id] { sceneListeners_.erase(id); });
}

// ---------------------------------------------------------------- delayed calls

namespace {
constexpr double kCallSlotsPerSecond = 64;

// The slot a moment falls in; monotonic in the moment, so earlier slots hold only earlier calls.
int64_t CallSlot(double t) {
    constexpr double kLatest = 1e15; // a delay longer than this waits in the last slot
    return static_cast<int64_t>(std::floor(std::min(t, kLatest) * kCallSlotsPerSecond));
}
} // namespace

void World::Schedule(Invocation inv) {
    callSlots_[CallSlot(inv.due)].push_back(std::move(inv));
    ++pendingCalls_;
}

void World::CallLater(Component& target, std::string_view method, double delay, double repeat) {
    Schedule({&target, std::string(method), clock_.time() + std::max(0.0, delay), repeat, ++invokeSeq_});
}

void World::CancelCalls(const Component& target, std::optional<std::string_view> method) {
    auto matches = [&](const Invocation& i) {
        return i.target.Get() == &target && (!method || i.method == *method);
    };
    for (auto it = callSlots_.begin(); it != callSlots_.end();) {
        pendingCalls_ -= std::erase_if(it->second, matches);
        it = it->second.empty() ? callSlots_.erase(it) : std::next(it);
    }
    // Calls of this frame not fired yet are cancelled too.
    dueCalls_.erase(std::remove_if(dueCalls_.begin() + static_cast<long>(dueNext_), dueCalls_.end(), matches),
                    dueCalls_.end());
}

bool World::IsCallPending(const Component& target, std::string_view method) const {
    auto matches = [&](const Invocation& i) { return i.target.Get() == &target && i.method == method; };
    for (const auto& [slot, calls] : callSlots_)
        if (std::any_of(calls.begin(), calls.end(), matches)) return true;
    return std::any_of(dueCalls_.begin() + static_cast<long>(dueNext_), dueCalls_.end(), matches);
}

void World::RunInvokes() {
    const double now = clock_.time();
    const int64_t lastSlot = CallSlot(now + Clock::kDueSlack);
    const bool callsDue = !callSlots_.empty() && callSlots_.begin()->first <= lastSlot;
    if (!callsDue && delayedDestroys_.empty()) return;
    JJ_ASSERT(dueCalls_.empty(), "delayed calls do not nest; do not run a frame from a delayed call");
    // Take out every call due now, earliest first. Slots come in order; within one the calls were
    // appended in scheduling order, so most need no sort. Calls made from here on wait for the next frame.
    for (auto it = callSlots_.begin(); it != callSlots_.end() && it->first <= lastSlot;) {
        auto& calls = it->second;
        if (!std::is_sorted(calls.begin(), calls.end(), InvocationEarlier{}))
            std::sort(calls.begin(), calls.end(), InvocationEarlier{});
        auto reached = std::partition_point(calls.begin(), calls.end(),
                                            [&](const Invocation& i) { return Clock::Reached(now, i.due); });
        pendingCalls_ -= static_cast<size_t>(reached - calls.begin());
        if (reached == calls.end() && dueCalls_.empty()) {
            dueCalls_ = std::move(calls); // a whole slot due: take its calls without copying them
            calls.clear();
        } else {
            std::move(calls.begin(), reached, std::back_inserter(dueCalls_));
            calls.erase(calls.begin(), reached);
        }
        it = calls.empty() ? callSlots_.erase(it) : std::next(it);
    }
    for (dueNext_ = 0; dueNext_ < dueCalls_.size();) {
        Invocation inv = std::move(dueCalls_[dueNext_++]);
        Component* c = inv.target.Get();
        if (!c || c->destroying_) continue;
        if (inv.repeat > 0)
            Schedule({inv.target, inv.method, inv.due + inv.repeat, inv.repeat, ++invokeSeq_});
        c->FireMethod(inv.method); // a refused call has logged its line
    }
    dueCalls_.clear();
    dueNext_ = 0;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (Clock::Reached(now, delayedDestroys_[i].due)) {
            SceneObject* g = delayedDestroys_[i].object.Get();
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (g) Destroy(g);
        } else {
            ++i;
        }
    }
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.Get();
        if (!c || c->started_ || c->destroying_ || !c->IsEnabledAndShown()) continue;
        c->started_ = true;
        c->OnStarted();
    }
}

void World::RunUpdates() {
    // Components attached during this pass are listed after it: they run from the next frame.
    ListWalk walk(*this);
    const auto& items = lists_[kFrameList].items;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroying_) continue;
        const SceneObject* o = c->owner_;
        if (o->live_ && !o->destroying_ && o->shown_) c->OnFrame();
    }
}

size_t World::NextServiceIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddService(size_t typeIndex, std::unique_ptr<Service> service, ServiceSlot slot) {
    Service* s = service.get();
    if (servicesByType_.size() <= typeIndex) servicesByType_.resize(typeIndex + 1, nullptr);
    servicesByType_[typeIndex] = s;
    services_.push_back({typeIndex, std::move(service)});
    serviceOrder_.push_back(s);
    if (slot.stage == FrameStage::None) return;
    auto& list = stageServices_[static_cast<int>(slot.stage)];
    auto at = std::lower_bound(list.begin(), list.end(), slot.rank,
                               [](const StageEntry& e, int rank) { return e.rank < rank; });
    JJ_ASSERT(at == list.end() || at->rank != slot.rank,
              "Two services declare the same rank in one frame stage: give each its own kSlot rank.");
    list.insert(at, {slot.rank, s});
}

void World::RunStage(FrameStage stage) {
    // Indexed: a service made during a stage joins its list (at the next frame for this one if ranked
    // before the current one).
    const auto& list = stageServices_[static_cast<int>(stage)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i].service->OnStage(*this, stage);
}

void World::SendFocus(bool hasFocus) {
    CurrentScope current(this);
    ListWalk walk(*this);
    const auto& items = lists_[kFocusList].items;
    for (size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]; c && c->createdCalled_ && !c->destroying_ && c->IsEnabledAndShown())
            c->OnFocusChanged(hasFocus);
}

void World::SendPause(bool paused) {
    CurrentScope current(this);
    ListWalk walk(*this);
    const auto& items = lists_[kPauseList].items;
    for (size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]; c && c->createdCalled_ && !c->destroying_ && c->IsEnabledAndShown())
            c->OnPauseChanged(paused);
}

void World::RunImmediateGui() {
    if (lists_[kGuiList].items.empty()) return;
    ListWalk walk(*this);
    const auto& items = lists_[kGuiList].items;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroying_) continue;
        const SceneObject* o = c->owner_;
        if (o->live_ && !o->destroying_ && o->shown_) c->OnImmediateGui();
    }
}

void World::Frame(double unscaledDt) {
    CurrentScope current(this);
    clock_.BeginFrame(unscaledDt);
    RunStage(FrameStage::Input);
    RunStarts();
    RunUpdates();
    RunInvokes();
    routines_.Step();
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Physics);
    routines_.StepEndOfFrame();
    FinishDestroys();
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        DoSceneLoad(name);
    }
    RunStage(FrameStage::EndOfFrame);
    RunStage(FrameStage::Render);
    RunStage(FrameStage::Gui);
    RunImmediateGui();
}

// ---------------------------------------------------------------- facades

void Scenes::Load(std::string_view name) {
    World::Current().LoadScene(name);
}
void Scenes::Load(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}
Scene Scenes::Active() {
    return World::Current().activeScene();
}

} // namespace eng
