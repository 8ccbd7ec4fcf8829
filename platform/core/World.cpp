// SPDX-License-Identifier: MIT
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace eng {
using CurrentScope = detail::CurrentWorldScope;

World::World(uint64_t seed) : random_(seed), routines_(*this) {
    // Becoming current returns the world that was current until now. The destructor hands it back,
    // so worlds made one inside another unwind in reverse order.
    previous_ = detail::MakeCurrent(*this);
}

World::~World() {
    routines_.StopAll();
    // Objects first (their components may still use services), children with their roots.
    destroyQueue_.clear();
    // Roots are queued even when already marked: the queue was just cleared, so an object
    // destroyed earlier this frame needs its place back. Children are left out because
    // FinishDestroys reaches them through their roots.
    for (auto& o : objects_)
        if (o && !o->parent()) {
            MarkDestroy(*o);
            destroyQueue_.push_back(o.get());
        }
    FinishDestroys();
    objects_.clear();
    services_.DestroyAll();
    classFields_.Clear();
    detail::ForgetCurrent(*this, previous_);
}

World& World::Current() {
    return CurrentWorld();
}

World* World::CurrentOrNull() {
    return CurrentWorldOrNull();
}

ClassFieldStore& ClassFields(World& world) {
    return world.classFields();
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    // `seq_` is never reused and fixes the creation order for good, while `index_` is only the
    // current slot in `objects_` and is rewritten by CompactObjects.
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
    // The build bracket holds back OnCreated and OnEnabled until the pose is set, so callbacks
    // already see the object where it was spawned. Inside an outer build the object waits for that
    // one to end. EndBuild must run even when the template returns null, or the depth would never
    // come back to zero.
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
    // Builds nest by depth: a Spawn inside a scene builder goes from 1 to 2 and back to 1, and
    // returns here with its objects still pending. Only the step from 1 to 0 goes on.
    if (--building_ > 0) return;
    // The list is moved out first because the callbacks run by GoLive may spawn templates, which
    // fill `pendingLive_` again and empty it in their own EndBuild. The refs are resolved one by
    // one, so an object that is gone by its turn is skipped.
    auto pending = std::move(pendingLive_);
    pendingLive_.clear();
    for (auto& r : pending)
        if (SceneObject* o = r.Get()) GoLive(*o);
}

void World::GoLive(SceneObject& o) {
    o.live_ = true;
    // A hidden object becomes live but gets no callbacks here.
    if (!o.IsShown()) return;
    // Walked by index with the size read again each time, since OnCreated and OnEnabled may attach
    // components to this same object. `enabled_` is tested after OnCreated, so a component can
    // switch itself off there and not get OnEnabled.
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
    // Set before the callback so that a nested call, made from within OnEnabled, returns at the
    // guard above. OnEnabled and OnDisabled thus alternate strictly.
    c.enabledCalled_ = true;
    c.OnEnabled();
    // A component switched off and on before its start is queued twice; RunStarts skips the second
    // entry because `started_` is set by then.
    if (!c.started_) QueueStart(c);
}

void World::DisableComponent(Component& c) {
    // `destroying_` is deliberately not tested: FinishDestroys sets it before calling this, and
    // the component must still get its OnDisabled.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisabled();
}

// Marks the whole subtree at once, although deletion comes later. Searches, starts and updates
// test the flag, so the objects drop out of them from this moment.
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
    // A marked object is already queued, itself or through an ancestor, so a repeated call does
    // nothing.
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
    // The flag goes on the root because DoSceneLoad looks at roots only. Keeping a child therefore
    // keeps its whole tree.
    SceneObject* root = &object->transform().root()->sceneObject();
    root->surviveSceneLoads = true;
}

void World::FinishDestroys() {
    // Callbacks below may destroy more; keep going until nothing is queued. Each destroyed object costs the
    // same however many others the world holds.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // Both queues are moved out before their callbacks run, so whatever those destroy lands in
        // the emptied queues and is handled by the next round of the outer loop.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            DisableComponent(*c);
            routines_.StopOwnedBy(*c);
            // OnDestroyed pairs with OnCreated: a component that never went live gets neither.
            // OnDisabled has run by now, and its routines are stopped.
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
                // An object can be reached twice, for example when a child was destroyed first and
                // its parent later in the same frame. `doomed_` lets it into the list once, so it
                // is torn down and deleted once.
                if (g->doomed_) continue;
                g->doomed_ = true;
                doomed.push_back(g);
                for (Transform* child : g->transform().children())
                    stack.push_back(&child->sceneObject());
            }
        }
        // Callbacks run for all doomed objects before any link is cut or any object of this batch
        // is deleted, so an OnDestroyed can still reach its parent, children and sibling
        // components.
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
            // Resetting the slot instead of erasing it leaves the other objects' `index_` valid,
            // which the remaining deletions rely on.
            objects_[g->index_].reset();
            ++objectHoles_;
        }
        // Compacting costs a pass over all objects, so it waits until more than half the slots are
        // empty. With 40 slots, 20 holes stay and the 21st triggers it; the minimum of 17 spares
        // small worlds.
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
// The owner's number decides first and the component's only breaks ties: component 9 of object 3
// comes before component 2 of object 5.
bool CallsBefore(uint64_t aObject, uint64_t bObject, uint64_t aSeq, uint64_t bSeq) {
    return aObject != bObject ? aObject < bObject : aSeq < bSeq;
}
} // namespace

void World::ListComponent(Component& c) {
    // Numbered on first listing, even if the insertion is then put off, so components keep their
    // order of attachment. Zero means not numbered yet.
    if (c.seq_ == 0) c.seq_ = ++componentSeq_;
    if (walkingLists_ > 0) {
        pendingList_.push_back(&c);
        return;
    }
    const std::type_info* of = nullptr;
    uint32_t mask = c.CallbackMask(of);
    if (*of != typeid(c)) mask = Component::kAllCallbacks; // a subclass that did not describe itself
    // Bit k of the mask stands for list k: a mask of binary 101 puts the component in the frame
    // list and the focus list.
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
        // Slots count from 1 because 0 means "not in this list": the size after the push is
        // exactly the new item's slot.
        c.listSlot_[which] = static_cast<uint32_t>(list.items.size());
        return;
    }
    // The comparison reads through each pointer, so holes must be gone before the binary search.
    Compact(which);
    auto at = std::upper_bound(list.items.begin(), list.items.end(), &c,
                               [&](const Component* a, const Component* b) { return before(a, b); });
    at = list.items.insert(at, &c);
    // Everything from the insertion point on has moved by one and needs its slot renewed;
    // UnlistComponent would otherwise clear a neighbour's entry.
    for (auto it = at; it != list.items.end(); ++it)
        (*it)->listSlot_[which] = static_cast<uint32_t>(it - list.items.begin() + 1);
}

void World::UnlistComponent(Component& c) {
    // A component destroyed while it waits for a walk to end must leave the waiting list too, or
    // ~ListWalk would list a dead pointer.
    std::erase(pendingList_, &c);
    for (int k = 0; k < kListCount; ++k) {
        uint32_t& slot = c.listSlot_[k];
        if (slot == 0) continue;
        ComponentList& list = lists_[k];
        list.items[slot - 1] = nullptr;
        ++list.holes;
        slot = 0;
        // During a walk the hole stays, since closing it would shift items under the walker's
        // index and skip one.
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
    // Walks can nest, so only the end of the outermost one lists the waiting components. The
    // counter is zero by then, and ListComponent inserts them instead of putting them back.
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
    // The first pass takes objects whose root goes with the scene, the second those whose root
    // survives loads. Within a pass the oldest match wins.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& o : objects_) {
            if (!o) continue;
            bool surviving = o->transform().root()->sceneObject().surviveSceneLoads;
            if (o->name == name && !o->destroying_ && surviving == (pass == 1)) return o.get();
        }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        LoadScene(name); // logs the error
        return;
    }
    DoSceneLoad(std::string(name));
}

void World::LoadSceneNow(int buildIndex) {
    if (const SceneList::Def* d = scenes_.AtIndex(buildIndex)) {
        std::string name = d->name;
        DoSceneLoad(name);
        return;
    }
    LoadScene(buildIndex); // logs the error
}

void World::DoSceneLoad(const std::string& name) {
    CurrentScope current(*this);
    const SceneList::Def* def = scenes_.Find(name);
    if (!def) return;
    // The builder and the scene's name and index are copied out, because callbacks run before they
    // are used and might change the scene list that `def` points into.
    SceneBuilder builder = def->builder;
    Scene scene{def->name, def->buildIndex};

    for (auto& o : objects_)
        if (o && !o->parent() && !o->surviveSceneLoads && !o->destroying_) {
            MarkDestroy(*o);
            destroyQueue_.push_back(o.get());
        }
    // The old scene is torn down completely, callbacks included, while it is still the active one.
    // Only then does the new scene become active and get built, so the two never mix.
    FinishDestroys();
    calls_.DropGone();
    services_.SceneUnloading(*this);

    scenes_.SetActive(scene);
    // The bracket makes the scene's objects go live together once all exist, so an OnCreated can
    // find any of them. Listeners are told after that.
    BeginBuild();
    builder(*this);
    EndBuild();
    scenes_.NotifyLoaded();
}

// ---------------------------------------------------------------- delayed calls

void World::CallLater(Component& target, std::string_view method, double delay, double repeat) {
    // A negative delay counts as zero, which makes the call due at the current time.
    calls_.Add(target, method, clock_.time() + std::max(0.0, delay), repeat);
}

void World::RunInvokes() {
    const double now = clock_.time();
    calls_.RunDue(now);
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (Clock::Reached(now, delayedDestroys_[i].due)) {
            SceneObject* g = delayedDestroys_[i].object.Get();
            // Erased before Destroy is called, and `i` stays put because the next entry has moved
            // into its place. An object that is already gone just loses its entry.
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
    // Components enabled by an OnStarted go into the emptied list and start in the next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.Get();
        // An entry that is disabled or hidden now is dropped, not kept; EnableComponent queues the
        // component again when it is next enabled.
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
        // Tested right before each call, so a component disabled or destroyed by an earlier one in
        // this pass is already skipped. Null entries are the holes UnlistComponent leaves.
        if (!c || !c->started_ || !c->enabled_ || c->destroying_) continue;
        const SceneObject* o = c->owner_;
        if (o->live_ && !o->destroying_ && o->shown_) c->OnFrame();
    }
}

void World::SendFocus(bool hasFocus) {
    CurrentScope current(*this);
    ListWalk walk(*this);
    const auto& items = lists_[kFocusList].items;
    // Requires OnCreated but not OnStarted, unlike the frame pass: a component still waiting for
    // its start hears of the change too.
    for (size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]; c && c->createdCalled_ && !c->destroying_ && c->IsEnabledAndShown())
            c->OnFocusChanged(hasFocus);
}

void World::SendPause(bool paused) {
    CurrentScope current(*this);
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
    CurrentScope current(*this);
    clock_.BeginFrame(unscaledDt);
    services_.RunStage(*this, FrameStage::Input);
    // Starts come before updates, so a component enabled in the last frame gets OnStarted ahead of
    // its first OnFrame.
    RunStarts();
    RunUpdates();
    RunInvokes();
    routines_.Step();
    services_.RunStage(*this, FrameStage::Tweens);
    services_.RunStage(*this, FrameStage::Physics);
    routines_.StepEndOfFrame();
    // Destroys from updates, delayed calls and routines are carried out here, before a requested
    // scene load and before rendering. Those asked for in the later stages normally wait for the
    // next frame's pass.
    FinishDestroys();
    if (std::optional<std::string> name = scenes_.TakeRequest()) DoSceneLoad(*name);
    services_.RunStage(*this, FrameStage::EndOfFrame);
    services_.RunStage(*this, FrameStage::Render);
    services_.RunStage(*this, FrameStage::Gui);
    RunImmediateGui();
}

// ---------------------------------------------------------------- facades

void Scenes::Load(std::string_view name) {
    // Only files a request: Frame takes it up after FinishDestroys, so the calling code finishes
    // its frame in the old scene.
    World::Current().LoadScene(name);
}
void Scenes::Load(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}
Scene Scenes::Active() {
    return World::Current().activeScene();
}

} // namespace eng
