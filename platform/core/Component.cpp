// SPDX-License-Identifier: MIT
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_->live_ || !owner_->activeInHierarchy()) return;
    if (on) {
        world().AwakeComponent(*this);
        world().EnableComponent(*this);
    } else {
        world().DisableComponent(*this);
    }
}

void Component::Invoke(std::string_view method, float delaySeconds) { world().Invoke(*this, method, delaySeconds); }

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    world().Invoke(*this, method, delaySeconds, repeatSeconds > 0 ? repeatSeconds : -1);
}

void Component::CancelInvoke(std::string_view method) { world().CancelInvoke(*this, method); }
void Component::CancelInvoke() { world().CancelInvoke(*this, std::nullopt); }
bool Component::IsInvoking(std::string_view method) const { return world().IsInvoking(*this, method); }

bool Component::CallMethod(std::string_view method, std::span<const Arg> args) {
    const MethodTable* table = Methods();
    const MethodEntry* entry = table ? table->Find(method) : nullptr;
    if (!entry) {
        Log::Error("Trying to Invoke method: " + std::string(ClassName()) + "." + std::string(method) +
                   " couldn't be called.");
        return false;
    }
    if (!entry->call(*this, args)) {
        Log::Error(std::string(ClassName()) + "." + std::string(method) + " takes " +
                   std::to_string(entry->arity) + " argument(s) of another type; the call was skipped.");
        return false;
    }
    return true;
}

void Component::StartCoroutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner_->name +
                   "' is inactive! Show the object before starting its routines.");
        return;
    }
    world().routines().Start(std::move(routine), this);
}

void Component::StopAllCoroutines() { world().routines().StopOwnedBy(*this); }

} // namespace eng
