// SPDX-License-Identifier: MIT
#include "publisher/GoogleAdMobController.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "publisher/VexoSettings.h"

// Keeps one switch in step with the settings record: while the component is enabled it listens for
// settings messages, and each message recomputes the switch from the record.
void GoogleAdMobController::OnCreated() {
    instance() = this;
    world().KeepAcrossScenes(&sceneObject());
}

void GoogleAdMobController::OnDestroyed() {
    // A newer instance may have taken the slot since, and that one must stay.
    if (instance().Get() == this) instance() = nullptr;
}

void GoogleAdMobController::OnEnabled() {
    eng::Ref<GoogleAdMobController> self(this);
    // OnDisabled removes the listener by this same name, so the two must match.
    VexoSettings::GameSettingsFetchNotifies(world()).Add(*this, "ServerCallBack",
                                                         [self](const std::string& msg) {
                                                             if (self) self->ServerCallBack(msg);
                                                         });
}

void GoogleAdMobController::OnDisabled() {
    VexoSettings::GameSettingsFetchNotifies(world()).Remove(*this, "ServerCallBack");
}

// The text is only logged, so a failed fetch also recomputes the switch, from whatever the record
// then holds.
void GoogleAdMobController::ServerCallBack(std::string msg) {
    eng::Log::Info("Server Call Back " + msg);
    const VexoBasicGameSettingsData& record = VexoSettings::basicSettings(world());
    // Whole-string comparison: "1.2" does not switch off "1.2.0", and a list matches no version.
    disableAds = record.adsVisibility == 0 || eng::Application::version() == record.disableAdsVersions;
}
