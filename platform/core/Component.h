// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/ClassDesc.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace eng {

class SceneObject;
class Transform;
class World;
class Routine;
struct Collision;
class Collider;

// Behaviour attached to a SceneObject. Callbacks, all on the main thread:
// - OnCreated: once, when the object is first active in the hierarchy (for a loaded scene: after every
//   object of the scene exists); then OnEnabled.
// - OnEnabled / OnDisabled: each time the component becomes active and enabled, or stops being so.
// - OnStarted: once, before the first OnFrame, at the start of the next frame after OnCreated.
// - OnFrame: every frame while active and enabled.
// - OnDestroyed: when the object or the component is destroyed (end of the frame of Destroy).
// - OnFocusChanged / OnPauseChanged: focus changes of the app window.
// - OnImmediateGui: the immediate-mode pass (ImmediateGui), after rendering.
// - Contacts: the physics module delivers them after the step, to both objects' components.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool IsEnabledAndShown() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The class name as the system names it; also the key for inspection and calls by name.
    virtual std::string_view ClassName() const = 0;
    // The class's description (JJ_COMPONENT and the field, method and setting macros, ClassDesc.h).
    virtual const ClassDesc& Description() const { return JjDesc(); }
    using JjSelf = Component;
    static ClassDesc& JjDesc() {
        static ClassDesc desc{"Component", nullptr};
        return desc;
    }
    // Which per-frame callbacks the class overrides (kFrameCallback ...), and the class that answered, so a
    // subclass without its own JJ_COMPONENT is taken to have all of them.
    virtual uint32_t CallbackMask(const std::type_info*& of) const {
        of = &typeid(Component);
        return kAllCallbacks;
    }
    static constexpr uint32_t kFrameCallback = 1, kGuiCallback = 2, kFocusCallback = 4, kPauseCallback = 8,
                              kAllCallbacks = 15;
    // Writes the component's described fields by their wire names.
    void Inspect(nlohmann::json& fields) const { Description().Read(this, fields); }

    // Delayed calls by method name on the scaled game clock.
    void CallLater(std::string_view method, float delaySeconds);
    void CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelCalls(std::string_view method);
    void CancelCalls();
    bool IsCallPending(std::string_view method) const;
    // Calls a described method now and answers its result (null for a method without one). An unknown name
    // or unfit arguments log an error line and are refused with the same words; callers that only fire a
    // call (buttons, delayed calls) leave it at that line.
    Result<nlohmann::json> CallMethod(std::string_view method, std::span<const Arg> args = {});
    // The same for callers that only fire a call (buttons, delayed calls, listeners): the result is dropped,
    // so they need no JSON; false when the call was refused (its line logged).
    bool FireMethod(std::string_view method, std::span<const Arg> args = {});

    // Step-wise routines owned by this component; they stop when it is destroyed or its object hidden.
    void RunRoutine(Routine routine);
    void StopRoutines();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnDestroyed() {}
    virtual void OnFocusChanged(bool hasFocus) {}
    virtual void OnPauseChanged(bool paused) {}
    virtual void OnImmediateGui() {}
    virtual void OnContactBegin(const Collision& collision) {}
    virtual void OnContactEnd(const Collision& collision) {}
    virtual void OnTriggerBegin(Collider& other) {}
    virtual void OnTriggerEnd(Collider& other) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    uint64_t seq_ = 0;                    // order of attaching, across the World
    uint32_t listSlot_[4] = {0, 0, 0, 0}; // index + 1 in each per-callback list of the World; 0 if absent
    bool enabled_ = true;
    bool createdCalled_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnabled ran without a matching OnDisabled
};

namespace detail {
// Whether a class overrides a callback: `&Class::OnFrame` names Component's when nothing below overrides it.
inline constexpr uint32_t Overrides(void (Component::*)()) {
    return 0;
}
inline constexpr uint32_t Overrides(void (Component::*)(bool)) {
    return 0;
}
template <class C> constexpr uint32_t Overrides(void (C::*)()) {
    return 1;
}
template <class C> constexpr uint32_t Overrides(void (C::*)(bool)) {
    return 1;
}
} // namespace detail

// dynamic_cast for components. A class that describes itself (JJ_COMPONENT) is found by walking the
// described classes from the object's own upward, a few pointer compares where the run-time type search
// costs a hundred instructions for every component it passes over; any other type goes to dynamic_cast.
template <class T> constexpr bool DescribesItself() {
    if constexpr (std::is_base_of_v<Component, T>)
        return std::is_same_v<typename T::JjSelf, std::remove_cv_t<T>>;
    else
        return false;
}
template <class T> T* ComponentCast(Component* c) {
    if constexpr (DescribesItself<T>()) {
        const ClassDesc* want = &T::JjDesc();
        for (const ClassDesc* d = &c->Description(); d; d = d->base)
            if (d == want) return static_cast<T*>(c);
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

} // namespace eng
