// SPDX-License-Identifier: MIT
#include "legacy/samples/PageAnnouncer.h"

#include "legacy/samples/InGameSample.h"

// Reports its page once on start, or does nothing without a manager.
void PageAnnouncer::OnStarted() {
    if (AdManager* m = AdManager::instance().Get()) m->RunActions(page, InGameSample::CurrentLvl(), 0);
}
