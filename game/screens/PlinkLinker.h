// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

// The loading screen: starts analytics, waits 10 s of game time, asks for the app-open advert and
// loads the menu.
class PlinkLinker : public eng::Component {
    JJ_COMPONENT(PlinkLinker)
public:
    eng::Ref<eng::GameObject> loadingPage;

    void Start() override;
    eng::Routine LoadScene();
    void Inspect(nlohmann::json& fields) const override;
};
