// SPDX-License-Identifier: MIT
// The admin uploads: a settings record and a games table as JSON, behind the depth and size checks the
// routes make first. What is accepted reads back the same through its JSON form; what is refused says why.
#include "fuzz/FuzzTarget.h"
#include "server/RecordJson.h"
#include "server/RouteHelpers.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jjserver::HttpRequest req;
    req.body = std::string(FuzzText(data, size));
    jjserver::HttpResponse res;
    auto body = jjserver::ParseJsonBody(req, res);
    if (!body) {
        FUZZ_CHECK(res.status == 400 || res.status == 413, "a refused body is a 4xx");
        return 0;
    }
    FUZZ_CHECK(jjserver::JsonDepthWithin(req.body, jjserver::MaxJsonDepth), "only bodies within the depth");
    if (auto record = jjserver::SettingsFromJson(*body)) {
        FUZZ_CHECK(!record->packageName.empty(), "a record names its package");
        auto again =
            jjserver::SettingsFromJson(nlohmann::json::parse(jjserver::SettingsToJson(*record).dump()));
        FUZZ_CHECK(again.ok(), "a stored record reads back");
        FUZZ_CHECK(jjserver::SettingsToJson(*again) == jjserver::SettingsToJson(*record), "the same record");
    } else {
        FUZZ_CHECK(!record.error().message.empty(), "a refused record says why");
    }
    if (auto rows = jjserver::GamesFromJson(*body)) {
        std::set<std::string> names;
        for (const auto& row : *rows)
            FUZZ_CHECK(names.insert(row.packageName).second, "package ids are unique");
    } else {
        FUZZ_CHECK(!rows.error().message.empty(), "a refused table says why");
    }
    return 0;
}
