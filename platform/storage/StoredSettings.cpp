// SPDX-License-Identifier: MIT
#include "platform/storage/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace eng {
namespace {

// Forwards settings calls to whichever SettingsStore was last made current, held in this one
// unlocked pointer. Store() asserts that the pointer is set before each forwarded call, so
// SetCurrent must come first; SetCurrent and Current themselves work without a store.
SettingsStore* currentStore = nullptr;

SettingsStore& Store() {
    JJ_ASSERT(
        currentStore != nullptr,
        "StoredSettings used with no current store. Open one with eng::SettingsStore::Open(dataFolder) and "
        "call "
        "eng::StoredSettings::SetCurrent(store) at start-up (tests: eng::StoredSettings::ScopedCurrent).");
    return *currentStore;
}

} // namespace

void StoredSettings::SetCurrent(SettingsStore* store) {
    currentStore = store;
}
SettingsStore* StoredSettings::Current() {
    return currentStore;
}

int StoredSettings::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}

int StoredSettings::AddInt(std::string_view key, long long amount, int def) {
    // A missing key counts as def, so def 10 and amount 5 save and return 15. A key holding text
    // also reads as def, and the SetInt below then replaces that text.
    const int sum = SaturatingAdd(Store().GetInt(key, def), amount);
    Store().SetInt(key, sum);
    return sum;
}
void StoredSettings::SetInt(std::string_view key, int v) {
    Store().SetInt(key, v);
}
std::string StoredSettings::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void StoredSettings::SetString(std::string_view key, std::string_view v) {
    Store().SetString(key, v);
}
bool StoredSettings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void StoredSettings::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void StoredSettings::DeleteAll() {
    Store().DeleteAll();
}

} // namespace eng
