// SPDX-License-Identifier: MIT
// The settings answer as VexoSettings reads it: the installation's prefix, the body, "}" and brackets
// deleted. Whatever the body, the read succeeds or leaves the settings as they were, and never crashes.
#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "publisher/JsonXmlHelper.h"
#include "publisher/VexoBasicGameSettingsData.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log::SetCapture(true);
    const std::string body(FuzzText(data, size));
    VexoBasicGameSettings settings;
    settings.basicSettings.sno = 77;
    settings.basicSettings.delayInAds = 30;
    const std::string before = eng::RecordToJsonText(settings);
    if (body.find("Not Found") == std::string::npos) {
        if (!JsonXmlHelper::LoadFromString(settings, R"({"basicSettings":)" + body + "}", false))
            FUZZ_CHECK(eng::RecordToJsonText(settings) == before,
                       "a refused answer leaves the settings alone");
        (void)eng::RecordToJsonText(settings);
    }
    eng::Log::TakeCaptured();
    return 0;
}
