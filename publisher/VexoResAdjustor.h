// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "publisher/AspectData.h"

#include <vector>

// Moves chosen objects to positions authored per screen aspect ratio, once, when it starts. Every rule
// whose range holds the camera's aspect ratio applies, in list order, so for one object the last one wins.
class VexoResAdjustor : public eng::Component {
    JJ_COMPONENT(VexoResAdjustor)
public:
    JJ_FIELD(eng::Ref<eng::Camera>, cam); // none: the screen's aspect ratio
    JJ_FIELD(std::vector<AspectData>, listOfAspectData);

    void OnStarted() override;
    JJ_METHOD(void, SetRes)();
    float Aspect() const;
};
