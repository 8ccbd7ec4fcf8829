// SPDX-License-Identifier: MIT
#include "platform/sdk/Firebase.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

// Simulates Firebase's dependency check and its analytics log. A check only queues its callback;
// the next Input stage gives the queued callbacks the status that scriptedStatus holds then, not
// the one at the time of the request. Events take effect at once, in the list and in the log. The
// static calls forward to the current World's service.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void FirebaseService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++dependencyChecks;
    pending_.push_back(std::move(done));
}

void FirebaseService::LogEvent(const std::string& name) {
    events.push_back(name);
    Log::Info("Analytics event: " + name);
}

void FirebaseService::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    // Emptied before the callbacks run, so a check requested from inside one waits for the next
    // frame.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& done : batch)
        if (done) done(scriptedStatus);
}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    World::Current().Get<FirebaseService>().CheckAndFixDependencies(std::move(done));
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    World::Current().Get<FirebaseService>().LogEvent(name);
}

} // namespace eng
