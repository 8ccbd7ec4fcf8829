// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

// The loading screen: starts analytics, waits 10 s of game time, asks for the app-open advert and
// loads the menu.
class PlinkLinker : public eng::Component {
    JJ_COMPONENT(PlinkLinker)
public:
    JJ_FIELD(eng::Ref<eng::SceneObject>, loadingPage);

    void OnStarted() override;
    JJ_METHOD(eng::Routine, LoadScene)();
};
