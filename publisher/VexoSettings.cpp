// SPDX-License-Identifier: MIT
#include "publisher/VexoSettings.h"

#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "publisher/JsonXmlHelper.h"
#include "publisher/PublisherHttp.h"

void VexoSettings::OnCreated() {
    dbLink(world()) = gameSettingsLink + dbFolder + "/";
}

void VexoSettings::OnStarted() {
    basicSettings(world()) = basicGameSettings.basicSettings;
    RunRoutine(CallGetGameSettings(eng::Application::identifier()));
}

void VexoSettings::FetchGameData(std::string packageName) {
    RunRoutine(CallGetGameSettings(std::move(packageName)));
}

eng::Routine VexoSettings::CallGetGameSettings(std::string packageName) {
    const eng::FormFields form{{"tablename", tableName}, {"packageName", packageName}};
    auto request = world().Get<eng::HttpService>().client().Post(
        gameSettingsLink + dbFolder + "/" + gameSettingsFileName, form, {}, eng::HttpLane::Control);
    co_await publisher::Finished(request);

    const eng::Result<void> answer = publisher::CheckAnswer(*request, publisher::kMaxAnswerBytes);
    const std::string& body = request->Text();
    eng::Log::Info("Response:" +
                   (body.size() <= publisher::kMaxAnswerBytes ? body : body.substr(0, 200) + "..."));
    if (!answer) {
        eng::Log::Error(publisher::FailureLine(*request, answer.error()));
        GameSettingsFetchNotifies(world()).Notify(answer.error().message);
        co_return;
    }
    if (body.find("Not Found") == std::string::npos) {
        // Brackets are deleted first, so an array holding the one row reads as that row. Text that is then
        // not one object (two rows, for instance) ends the fetch here: nothing is assigned, no one is told.
        if (!JsonXmlHelper::LoadFromString(basicGameSettings, jsonPrefix + body + "}", false)) co_return;
    }
    eng::Log::Info("Form upload complete! " + body);
    basicSettings(world()) = basicGameSettings.basicSettings;
    GameSettingsFetchNotifies(world()).Notify("Success");
}
