// SPDX-License-Identifier: MIT
#pragma once
// The Firebase stand-in: the dependency check-and-fix and analytics events. Events are kept in order for
// tests and the drive interface and written to the log. Main thread only.

#include "platform/core/Service.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class World;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class FirebaseService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 70};
    explicit FirebaseService(World&) {}

    DependencyStatus scriptedStatus = DependencyStatus::Available; // what the next checks report
    std::vector<std::string> events;                               // analytics events, oldest first
    int dependencyChecks = 0;

    // Completes at the next frame.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    void LogEvent(const std::string& name);
    void OnStage(World& world, FrameStage stage) override;

private:
    std::vector<std::function<void(DependencyStatus)>> pending_;
};

// The calls as the app makes them, over the current World's FirebaseService.
struct FirebaseApp {
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};
struct FirebaseAnalytics {
    static void LogEvent(const std::string& name);
};

} // namespace eng
