// SPDX-License-Identifier: MIT
#include "publisher/VexoGames.h"

#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Json.h"
#include "publisher/EditorLog.h"
#include "publisher/JsonXmlHelper.h"
#include "publisher/PublisherHttp.h"
#include "publisher/VexoSettings.h"

// Sets the account and legal links from the site entry for the running app, then fetches the games
// table in a routine and publishes it. The rows are read into gamesListData and copied to the
// class-wide gamesList before MoreGamesFetchNotifies is told, so listeners can read the table at
// once. A failed request is logged and its error text sent to the same listeners.
void VexoGames::OnStarted() {
    InitializeBasicSitesData();
    RunRoutine(CallGetGameSettings("gamesdata"));
}

void VexoGames::InitializeBasicSitesData() {
    const std::string& id = eng::Application::identifier();
    std::optional<VexoSitesData> site = sitesBasicData.GetSiteData(id);
    // Without an entry for this package the links keep the values they already had.
    if (!site) {
        EditorLog("Site Data Not found for the package " + id);
        return;
    }
    urlPlayStoreAccount(world()) = site->urlPlayStoreAccount;
    termsOfUseUrl(world()) = site->termsOfUseUrl;
    privacyPolicyUrl(world()) = site->privacyPolicyUrl;
    // An empty App Store account leaves the current link alone, whereas the three links above are
    // overwritten even by empty text.
    if (!site->urlAppStoreAccount.empty()) urlAppStoreAccount(world()) = site->urlAppStoreAccount;
}

eng::Routine VexoGames::CallGetGameSettings(std::string tableName) {
    // The settings component sets the address when it is created, before any component starts.
    const std::string base = VexoSettings::dbLink(world()).value_or("");
    auto request = world().Get<eng::HttpService>().client().Post(
        base + moreGamesListFileName, eng::FormFields{{"tablename", tableName}}, {}, eng::HttpLane::Control);
    co_await publisher::Finished(request);

    const eng::Result<void> answer = publisher::CheckAnswer(*request, publisher::kMaxAnswerBytes);
    // This reference stays valid because the routine holds the request until it ends.
    const std::string& body = request->Text();
    if (!answer) {
        eng::Log::Error(publisher::FailureLine(*request, answer.error()));
        MoreGamesFetchNotifies(world()).Notify(answer.error().message);
        co_return;
    }
    EditorLog("Response:" + body);
    if (body.find("Not Found") == std::string::npos) {
        // Brackets stay: the body is the array of rows. Anything else is no games table: nobody is told.
        if (auto rows = eng::ParseJson(body); rows && !rows->is_array()) {
            eng::Log::Error("The games table answer is not a list of rows; nothing was read");
            co_return;
        }
        // The prefix and the closing brace wrap the bare array into an object, the form in which
        // VexoGamesList is read.
        if (!JsonXmlHelper::LoadFromString(gamesListData, jsonPrefix + body + "}", true)) co_return;
    }
    EditorLog("VexoPlay upload complete! " + body);
    gamesList(world()) = gamesListData;
    MoreGamesFetchNotifies(world()).Notify("Success");
}
