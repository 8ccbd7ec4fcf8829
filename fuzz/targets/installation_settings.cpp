// SPDX-License-Identifier: MIT
// The installation settings file (--config): whatever the file holds, it is taken whole, every value then
// within its setting's rules, or refused whole with a reason and nothing of it applied.
#include "app/AppConfig.h"
#include "fuzz/FuzzTarget.h"
#include "platform/app/Config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
FuzzFolder owned;
const std::filesystem::path& folder = owned.path;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    owned.Make("jj-fuzz-config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folder / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::Config config(app::DefaultConfig());
    app::AddConfigChecks(config);
    const nlohmann::json before = config.All();
    const eng::Result<void> loaded = config.LoadFile(file);
    if (!loaded) {
        FUZZ_CHECK(!loaded.error().message.empty(), "a refusal says why");
        FUZZ_CHECK(config.All() == before, "nothing of a refused file is applied");
        return 0;
    }
    // What was taken keeps every rule: applying it again is accepted.
    FUZZ_CHECK(config.Apply(config.All()).ok(), "the settings taken pass their own checks");
    return 0;
}
