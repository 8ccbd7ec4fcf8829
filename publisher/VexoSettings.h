// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "publisher/FetchListeners.h"
#include "publisher/VexoBasicGameSettingsData.h"

#include <optional>
#include <string>

// Fetches the publisher's settings row for this app at every start (nothing is cached between launches)
// and keeps the current record in the class-wide `basicSettings`, which the bridge, the ad switch controller
// and the in-house adverts read when told that a fetch has ended. Until an answer arrives the record holds
// the installation's defaults.
class VexoSettings : public eng::Component {
    JJ_COMPONENT(VexoSettings)
public:
    JJ_SETTING(std::string, gameSettingsLink, "gameSettingsLink"); // base address, ends with "/"
    JJ_FIELD(std::string, dbFolder) = "db";
    JJ_FIELD(std::string, gameSettingsFileName) = "getgamesettings.php";
    JJ_SETTING(std::string, tableName, "tableName") = "basicsettings";
    // The installation's defaults before the fetch; the parsed answer after a good one.
    JJ_FIELD(VexoBasicGameSettings, basicGameSettings);
    // Put in front of the answer before parsing: it opens an object and names its member `basicSettings`.
    JJ_SETTING(std::string, jsonPrefix, "settingsJsonPrefix");

    // The current record; never empty once the class is used.
    JJ_CLASS_FIELD(VexoBasicGameSettingsData, basicSettings);
    // Told once per fetch that ends normally: "Success" or the error text of a failed request.
    JJ_CLASS_FIELD(FetchListeners, GameSettingsFetchNotifies);
    // gameSettingsLink + dbFolder + "/": where the more-games script lives too.
    JJ_CLASS_FIELD(std::optional<std::string>, dbLink);

    void OnCreated() override;
    void OnStarted() override;

    // Fetches again for any package id; the last fetch to end wins.
    JJ_METHOD(void, FetchGameData)(std::string packageName);
    JJ_METHOD(eng::Routine, CallGetGameSettings)(std::string packageName);
};
