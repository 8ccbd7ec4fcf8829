// SPDX-License-Identifier: MIT
#include "publisher/VexoInHouseAds.h"

#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/ImageDecode.h"
#include "publisher/EditorLog.h"
#include "publisher/PublisherHttp.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoSettings.h"

#include <charconv>

// Turns the current settings record into advert entries with pictures. A finished settings fetch
// reaches ServerCallBack, which either sets disableAds or lets StartAds fill the entries and start
// one LoadPic routine per picture through LoadImage; calls by name join the same path at
// LoadImage. Entries are shared pointers, so a running download and the screens reading the lists
// hold the same object, and the sprite appears in it when the download ends. A null entry is
// written to JSON as null.
void to_json(nlohmann::json& j, const InHouseAdsEntry& entry) {
    if (!entry) {
        j = nullptr;
        return;
    }
    j = nlohmann::json::object();
    eng::ToField(j["sprite"], entry->sprite);
    j["appId"] = entry->appId;
}

// The loop runs while start <= size, so the last item needs no closing bar. For "a||b" it takes
// "a" at 0, skips the empty item at 2, takes "b" at 3 and stops with start at 5. An empty text
// gives an empty list.
std::vector<std::string> VexoInHouseAds::SplitMoreGames(const std::string& text) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

void VexoInHouseAds::OnCreated() {
    instance() = this;
}

void VexoInHouseAds::OnDestroyed() {
    // Cleared only while it still points here, so a newer component that has already taken the
    // place keeps it.
    if (instance().Get() == this) instance() = nullptr;
}

void VexoInHouseAds::OnEnabled() {
    eng::Ref<VexoInHouseAds> self(this);
    // OnDisabled removes the listener by the same component and name, so the two texts must stay
    // equal. The Ref is tested at each call before the component is used.
    VexoSettings::GameSettingsFetchNotifies(world()).Add(*this, "ServerCallBack",
                                                         [self](const std::string& msg) {
                                                             if (self) self->ServerCallBack(msg);
                                                         });
}

void VexoInHouseAds::OnDisabled() {
    VexoSettings::GameSettingsFetchNotifies(world()).Remove(*this, "ServerCallBack");
}

// The message is only logged; the decision rests on the record. VexoSettings assigns that record
// before it notifies, so it is already current here.
void VexoInHouseAds::ServerCallBack(std::string msg) {
    EditorLog("Server Call Back " + msg);
    // The record is the current one whatever the message: after a failed fetch, the installation's defaults.
    const VexoBasicGameSettingsData& record = VexoSettings::basicSettings(world());
    // Reset first, so a later fetch can turn adverts on again after an earlier one turned them
    // off.
    disableAds = false;
    // The version is compared as one whole text: a record holding "1.4" stops adverts in version
    // 1.4 but not in 1.4.1.
    if (record.adsVisibility != 0 && eng::Application::version() != record.disableAdsVersions) {
        StartAds();
    } else {
        disableAds = true;
        EditorLog("VexoSettings.basicSettings");
    }
}

// Runs again after each fetch that allows adverts. The three single entries are kept and refilled,
// while the more-games entries are made anew. One bigAd id serves both the landscape and the
// portrait picture, which differ only in their folder.
void VexoInHouseAds::StartAds() {
    EditorLog("Starting In House setup");
    const VexoBasicGameSettingsData& record = VexoSettings::basicSettings(world());
    bigAdData->appId = record.bigAd;
    smallAdData->appId = record.smallAd;
    bigAdDataPortrait->appId = record.bigAd;
    LoadImage(bigAdData, "bigadlandscape", record.bigAd, {});
    LoadImage(bigAdDataPortrait, "bigadportrait", record.bigAd, {});
    LoadImage(smallAdData, "icons", record.smallAd, {});
    // A download still running for an old entry holds its own pointer, so that entry outlives the
    // clearing and the result does not land in the new list.
    moregamesAdData.clear();
    for (const std::string& id : SplitMoreGames(record.moregamesAd)) {
        auto entry = std::make_shared<InHouseAdsData>();
        entry->appId = id;
        // Added before its download ends, so the list keeps the settings' order whichever picture
        // arrives first.
        moregamesAdData.push_back(entry);
        LoadImage(entry, "moregames", id, {});
    }
}

// "moregamesAdData/2" gives the third entry. The whole rest after the slash must be a number, so
// "2x", "-1", an empty index, an overflowing one or one past the end gives null.
InHouseAdsEntry VexoInHouseAds::EntryNamed(std::string_view name) const {
    if (name == "bigAdData") return bigAdData;
    if (name == "smallAdData") return smallAdData;
    if (name == "bigAdDataPortrait") return bigAdDataPortrait;
    constexpr std::string_view kList = "moregamesAdData/";
    if (!name.starts_with(kList)) return nullptr;
    const std::string_view digits = name.substr(kList.size());
    size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return nullptr;
    return index < moregamesAdData.size() ? moregamesAdData[index] : nullptr;
}

// A text argument is looked up as an entry name; anything else must convert to a new entry. False
// means that no download was started, because of a wrong count, an unknown name or an argument
// that does not convert.
bool VexoInHouseAds::LoadImageByName(std::span<const eng::Arg> args) {
    if (args.size() != 4) return false;
    InHouseAdsEntry data;
    if (const auto* name = std::get_if<std::string>(&args[0]))
        data = EntryNamed(*name);
    else if (!eng::detail::ConvertMethodArg(args[0], data))
        return false;
    std::string folder, id;
    std::function<void()> methodCall;
    if (!data || !eng::detail::ConvertArg(args[1], folder) || !eng::detail::ConvertArg(args[2], id) ||
        !eng::detail::ConvertArg(args[3], methodCall))
        return false;
    LoadImage(std::move(data), std::move(folder), std::move(id), std::move(methodCall));
    return true;
}

void VexoInHouseAds::LoadImage(InHouseAdsEntry data, std::string folder, std::string id,
                               std::function<void()> methodCall) {
    RunRoutine(LoadPic(std::move(data), std::move(folder), std::move(id), std::move(methodCall)));
}

// Parameters are taken by value because the routine is suspended during the download and must own
// what it uses afterwards. The shared entry therefore stays alive even if StartAds drops it from
// the list.
eng::Routine VexoInHouseAds::LoadPic(InHouseAdsEntry data, std::string folder, std::string id,
                                     std::function<void()> methodCall) {
    auto request = world().Get<eng::HttpService>().client().Get(imglink + folder + "/" + id + ".jpg");
    co_await publisher::Finished(request);

    // Begins as an error, so it holds a picture only after a successful decode.
    eng::Result<eng::ImageRGBA> picture = eng::Error{"not downloaded"};
    // Also serves as the outcome: while it stays empty, the picture is accepted.
    std::string failure;
    if (eng::Result<void> answer = publisher::CheckAnswer(*request, publisher::kMaxPictureBytes); !answer) {
        failure = publisher::FailureLine(*request, answer.error());
    } else {
        // The size check needs the decoded width and height, so it comes after the decode. A side
        // of exactly kMaxPictureSide is still accepted.
        picture = eng::DecodeImage(request->Bytes());
        if (!picture)
            failure = "The picture " + request->Url() + " cannot be decoded: " + picture.error().message;
        else if (picture->width > publisher::kMaxPictureSide || picture->height > publisher::kMaxPictureSide)
            failure = "The picture " + request->Url() + " is " + std::to_string(picture->width) + " x " +
                      std::to_string(picture->height) + " pixels, larger than " +
                      std::to_string(publisher::kMaxPictureSide) + " on a side";
    }
    if (failure.empty()) {
        eng::Sprite sprite = VexoBridge::ConvertTextureToSprite(*picture);
        sprite.name = folder + "/" + id;
        data->sprite = std::move(sprite);
        EditorLog("TextureAdded");
    } else {
        // One line for every picture that did not come: its address and why.
        eng::Log::Error(failure);
        // Only a caller with a callback gets the toast and has the old sprite removed. The
        // downloads from StartAds pass none, so a failed refresh there leaves the earlier sprite
        // in place.
        if (methodCall) {
            VexoBridge::ToastMessage("Image not found for \n" + id);
            data->sprite.reset();
        }
    }
    // Last, so the callback finds the entry in its final state.
    if (methodCall) methodCall();
}
