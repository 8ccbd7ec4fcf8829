// SPDX-License-Identifier: MIT
#include "publisher/VexoResAdjustor.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

// Places the listed objects at start by testing the aspect ratio, width over height, against each
// rule's range, both ends included. The ratio comes from the camera, else from the forced value,
// else from the screen, where a height of 0 gives 9:16 instead of a division by zero.
float VexoResAdjustor::Aspect() const {
    if (eng::Camera* c = cam.Get()) return c->aspect();
    if (const auto& forced = world().Get<eng::AppService>().aspectOverride) return *forced;
    const int h = eng::Screen::height();
    return h > 0 ? static_cast<float>(eng::Screen::width()) / static_cast<float>(h) : 9.0f / 16.0f;
}

void VexoResAdjustor::OnStarted() {
    eng::Log::Info(std::to_string(Aspect()));
    SetRes();
}

void VexoResAdjustor::SetRes() {
    const float a = Aspect();
    for (const AspectData& rule : listOfAspectData)
        if (rule.range.x <= a && a <= rule.range.y && rule.objToPlace)
            rule.objToPlace->transform().SetLocalPosition(rule.pos);
}
