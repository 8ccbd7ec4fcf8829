// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "publisher/InHouseAdsData.h"

#include <functional>
#include <string>
#include <vector>

// The publisher's own adverts: when the settings fetch ends it decides from the record whether adverts are
// on, then downloads one JPEG per advert from the image host and keeps each as a ready sprite beside the
// package id it promotes. Screens read the entries when they open; an entry without a sprite is not ready.
//
// Other screens read `VexoInHouseAds::instance()->moregamesAdData` (in the settings' order) and each entry's
// `sprite` and `appId`.
class VexoInHouseAds : public eng::Component {
    JJ_COMPONENT(VexoInHouseAds)
public:
    JJ_INSTANCE(instance);

    JJ_FIELD(bool, disableAds) = false;
    JJ_FIELD(InHouseAdsEntry, bigAdData) = std::make_shared<InHouseAdsData>();         // landscape picture
    JJ_FIELD(InHouseAdsEntry, smallAdData) = std::make_shared<InHouseAdsData>();       // icon
    JJ_FIELD(InHouseAdsEntry, bigAdDataPortrait) = std::make_shared<InHouseAdsData>(); // portrait picture
    JJ_FIELD(std::vector<InHouseAdsEntry>, moregamesAdData);
    JJ_SETTING(std::string, imglink, "imglink"); // base address of the pictures, ends with "/"

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    JJ_METHOD(void, ServerCallBack)(std::string msg);
    JJ_METHOD(void, StartAds)();
    // Downloads imglink + folder + "/" + id + ".jpg" into `data`; `methodCall` (optional) runs when the
    // download has ended, after success or failure.
    eng::Routine LoadPic(InHouseAdsEntry data, std::string folder, std::string id,
                         std::function<void()> methodCall);
    void LoadImage(InHouseAdsEntry data, std::string folder, std::string id,
                   std::function<void()> methodCall);
    // Both by name: `data` names an entry this component holds ("bigAdData", "smallAdData",
    // "bigAdDataPortrait", "moregamesAdData/N"), so inspection shows what the download left there, or is a
    // new entry read from a JSON object ({"appId": ...}, "sprite" absent or null). Both start the download
    // on this component.
    JJ_CALL_AS("LoadPic", LoadPicByName, "json", "text", "text", "callback");
    JJ_CALL_AS("LoadImage", LoadImageByName, "json", "text", "text", "callback");
    bool LoadPicByName(std::span<const eng::Arg> args) { return LoadImageByName(args); }
    bool LoadImageByName(std::span<const eng::Arg> args);
    // The entry a name of the form above reaches, or null.
    InHouseAdsEntry EntryNamed(std::string_view name) const;

    // Package ids of a more-games text: split at "|", empty items skipped, nothing trimmed.
    static std::vector<std::string> SplitMoreGames(const std::string& text);
};
