// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Methods.h"
#include "platform/core/Object.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;
class World;
class Routine;
struct Collision;
class Collider;

// Behaviour attached to a GameObject. Callbacks, all on the main thread:
// - Awake: once, when the object is first active in the hierarchy (for a loaded scene: after every
//   object of the scene exists); then OnEnable.
// - OnEnable / OnDisable: each time the component becomes active and enabled, or stops being so.
// - Start: once, before the first Update, at the start of the next frame after Awake.
// - Update: every frame while active and enabled.
// - OnDestroy: when the object or the component is destroyed (end of the frame of Destroy).
// - OnApplicationFocus / OnApplicationPause: focus changes of the app window.
// - OnGUI: the immediate-mode GUI pass, after rendering.
// - Contacts: the physics module delivers them after the step, to both objects' components.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool isActiveAndEnabled() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The class name as the system names it; also the key for inspection and calls by name.
    virtual std::string_view ClassName() const = 0;
    // Methods that may be called by name (delayed calls, buttons, the drive interface).
    virtual const MethodTable* Methods() const { return nullptr; }
    // Writes the component's state fields by their names.
    virtual void Inspect(nlohmann::json& fields) const {}

    // Delayed calls by method name on the scaled game clock.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // Calls a method of Methods() now; an unknown name or unfit arguments log an error.
    bool CallMethod(std::string_view method, std::span<const Arg> args = {});

    // Step-wise routines owned by this component; they stop when it is destroyed or its object hidden.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
};

// Declares the class name of a component: `JJ_COMPONENT(Player)` inside the class body.
#define JJ_COMPONENT(Name)                                                                              \
public:                                                                                                 \
    static constexpr std::string_view StaticClassName() { return #Name; }                               \
    std::string_view ClassName() const override { return #Name; }

} // namespace eng
