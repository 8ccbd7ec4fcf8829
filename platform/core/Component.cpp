// SPDX-License-Identifier: MIT
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

namespace eng {

// Forwards a component's requests to its owner object and World, so owner_ must be set before
// these methods run. Calls by name meet in CallMethod, which looks the method up in the class
// description; FireMethod, used by delayed calls, reduces its answer to true or false.
Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const std::string& Component::name() const {
    return owner_->name;
}

bool Component::IsEnabledAndShown() const {
    return enabled_ && owner_->IsShown();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the callbacks, so code they run sees the new state and a nested call with the
    // same value returns at once.
    enabled_ = on;
    // On a hidden or not yet live object only the flag changes.
    if (!owner_->live_ || !owner_->IsShown()) return;
    if (on) {
        // Comes before EnableComponent because OnCreated must precede the first OnEnabled.
        world().CallOnCreated(*this);
        world().EnableComponent(*this);
    } else {
        world().DisableComponent(*this);
    }
}

void Component::CallLater(std::string_view method, float delaySeconds) {
    world().CallLater(*this, method, delaySeconds);
}

void Component::CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // DelayedCalls reschedules only intervals above 0, so 0 or less goes on as -1 and runs once.
    world().CallLater(*this, method, delaySeconds, repeatSeconds > 0 ? repeatSeconds : -1);
}

void Component::CancelCalls(std::string_view method) {
    world().CancelCalls(*this, method);
}
void Component::CancelCalls() {
    // Without a name, DelayedCalls::Cancel matches every call aimed at this component.
    world().CancelCalls(*this, std::nullopt);
}
bool Component::IsCallPending(std::string_view method) const {
    return world().IsCallPending(*this, method);
}

Result<nlohmann::json> Component::CallMethod(std::string_view method, std::span<const Arg> args) {
    auto refuse = [](std::string text) -> Result<nlohmann::json> {
        // Logged first, since the move below gives the text away.
        Log::Error(text);
        return Error{std::move(text)};
    };
    const MethodInfo* entry = Description().FindMethod(method);
    if (!entry)
        return refuse("Trying to Invoke method: " + std::string(ClassName()) + "." + std::string(method) +
                      " couldn't be called.");
    nlohmann::json result;
    if (!entry->call(this, args, result))
        return refuse(std::string(ClassName()) + "." + std::string(method) + " takes " +
                      std::to_string(entry->args.size()) +
                      " argument(s) of another type or range; the call was skipped.");
    return result;
}

bool Component::FireMethod(std::string_view method, std::span<const Arg> args) {
    return CallMethod(method, args).ok();
}

void Component::RunRoutine(Routine routine) {
    // Only the object's visibility counts: a disabled component on a shown object can still start
    // routines.
    if (!owner_->IsShown()) {
        Log::Error("A routine couldn't be started because the object '" + owner_->name +
                   "' is inactive! Show the object before starting its routines.");
        return;
    }
    world().routines().Start(std::move(routine), this);
}

void Component::StopRoutines() {
    world().routines().StopOwnedBy(*this);
}

} // namespace eng
