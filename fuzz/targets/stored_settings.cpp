// SPDX-License-Identifier: MIT
// The stored-settings database (prefs.sqlite) as another program or a damaged disk may leave it: whatever
// the file's bytes, the store opens (moving a damaged file aside), loads only keys and texts within its
// limits, valid UTF-8, and what it is then given is read back after a restart.
#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/storage/SettingsStore.h"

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
    owned.Make("jj-fuzz-prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log::SetCapture(true);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(folder / "prefs.sqlite", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = eng::SettingsStore::Open(folder);
        std::size_t total = 0;
        for (const auto& [key, value] : store->Entries()) {
            FUZZ_CHECK(key.size() <= eng::SettingsStore::kMaxTextBytes, "no key past the limit is loaded");
            total += key.size();
            if (const auto* text = std::get_if<std::string>(&value)) {
                FUZZ_CHECK(text->size() <= eng::SettingsStore::kMaxTextBytes, "no text past the limit");
                FUZZ_CHECK(eng::IsValidUtf8(*text), "stored texts are read as valid UTF-8");
                total += text->size();
            }
        }
        FUZZ_CHECK(total <= eng::SettingsStore::kMaxLoadedBytes, "no more than the limit is loaded");
        store->SetInt("Coins", 41);
        store->SetString("Name", "jar");
        store->EndFrame();
    }
    auto again = eng::SettingsStore::Open(folder);
    if (again->IsPersistent()) {
        FUZZ_CHECK(again->GetInt("Coins") == 41, "an int set before the restart reads back");
        FUZZ_CHECK(again->GetString("Name") == "jar", "a text set before the restart reads back");
    }
    eng::Log::TakeCaptured();
    return 0;
}
