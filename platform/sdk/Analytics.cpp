// SPDX-License-Identifier: MIT
#include "platform/sdk/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

// Counts every start on the current World's service and logs only the first, when the counter was
// still 0.
void Analytics::Initialize() {
    auto& svc = World::Current().Get<AnalyticsService>();
    if (svc.initializations++ == 0) Log::Info("Analytics initialised");
}

} // namespace eng
