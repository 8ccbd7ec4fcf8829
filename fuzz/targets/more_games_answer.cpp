// SPDX-License-Identifier: MIT
// The more-games answer as VexoGames reads it: the installation's prefix, the body (an array of rows) and
// "}". Whatever the body, the read succeeds or leaves the list as it was, and never crashes.
#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "publisher/JsonXmlHelper.h"
#include "publisher/VexoGameListData.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log::SetCapture(true);
    const std::string body(FuzzText(data, size));
    VexoGamesList list;
    list.gamesdata.push_back({});
    list.gamesdata.back().packageName = "kept";
    const std::string before = eng::RecordToJsonText(list);
    if (body.find("Not Found") == std::string::npos) {
        if (!JsonXmlHelper::LoadFromString(list, R"({"gamesdata":)" + body + "}", true))
            FUZZ_CHECK(eng::RecordToJsonText(list) == before, "a refused answer leaves the list alone");
        for (const auto& row : list.gamesdata)
            (void)list.GetAppStoreId(row.packageName);
    }
    eng::Log::TakeCaptured();
    return 0;
}
