// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "publisher/FetchListeners.h"
#include "publisher/VexoGameListData.h"
#include "publisher/VexoSitesData.h"

#include <optional>
#include <string>

// The publisher's games table, fetched once per launch from the settings service, and the store account
// and policy pages of the site this app belongs to, chosen from the installation's sites asset.
class VexoGames : public eng::Component {
    JJ_COMPONENT(VexoGames)
public:
    JJ_FIELD(std::string, moreGamesListFileName) = "getmoregames.php";
    // Put in front of the answer: it opens an object and names its member `gamesdata`.
    JJ_SETTING(std::string, jsonPrefix, "gamesJsonPrefix");
    JJ_FIELD(VexoSitesDataScriptable, sitesBasicData);
    JJ_FIELD(VexoGamesList, gamesListData);

    JJ_CLASS_FIELD(std::string, termsOfUseUrl, "https://www.vexogames.com/termsofuse.html");
    JJ_CLASS_FIELD(std::string, privacyPolicyUrl, "https://www.vexogames.com/privacy.html");
    JJ_CLASS_FIELD(std::string, urlAppStoreAccount,
                   "https://apps.apple.com/developer/vexo-games/id1600000000");
    JJ_CLASS_FIELD(std::string, urlPlayStoreAccount,
                   "https://play.google.com/store/apps/dev?id=6045412345678901234");
    // The last fetched list; none until the first good fetch.
    JJ_CLASS_FIELD(std::optional<VexoGamesList>, gamesList);
    JJ_CLASS_FIELD(FetchListeners, MoreGamesFetchNotifies);

    JJ_RECORD_CALL("gamesList", "GetAppStoreId",
                   [](auto& self, std::span<const eng::Arg> args, auto& result) {
                       const auto& list = std::remove_reference_t<decltype(self)>::gamesList(self.world());
                       if (!list) {
                           result = nullptr;
                           return args.size() == 1;
                       }
                       return eng::CallRecord(*list, &VexoGamesList::GetAppStoreId, args, result);
                   });
    JJ_RECORD_CALL("sitesBasicData", "GetSiteData",
                   [](auto& self, std::span<const eng::Arg> args, auto& result) {
                       return eng::CallRecord(self.sitesBasicData, &VexoSitesDataScriptable::GetSiteData,
                                              args, result);
                   });

    void OnStarted() override;
    JJ_METHOD(void, InitializeBasicSitesData)();
    JJ_METHOD(eng::Routine, CallGetGameSettings)(std::string tableName);
};
