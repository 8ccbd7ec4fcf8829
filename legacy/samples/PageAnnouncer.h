// SPDX-License-Identifier: MIT
#pragma once
#include "legacy/AdManager.h"
#include "platform/core/Component.h"

// Scene wiring of the sample flow: tells the legacy manager which page has started (RunActions), with the
// level being played.
class PageAnnouncer : public eng::Component {
    JJ_COMPONENT(PageAnnouncer)
public:
    JJ_FIELD(AdManager::PageType, page) = AdManager::PageType::Menu;
    void OnStarted() override;
};
