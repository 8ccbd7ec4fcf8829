// SPDX-License-Identifier: MIT
#include "platform/storage/PlayerPrefs.h"

#include "platform/core/Log.h"

namespace eng {
namespace {

// Not owned: nothing here deletes the store, so it must outlive its time as the current one.
PrefsStore* current = nullptr;

// The accessors below all pass through here, so each use checks that a store is set.
PrefsStore& Store() {
    JJ_ASSERT(
        current != nullptr,
        "PlayerPrefs used with no current store. Open one with eng::PrefsStore::Open(dataFolder) and call "
        "eng::PlayerPrefs::SetCurrent(store) at start-up (tests: eng::PlayerPrefs::ScopedCurrent).");
    return *current;
}

} // namespace

// Passing null unsets the store; the next access then meets the assertion.
void PlayerPrefs::SetCurrent(PrefsStore* store) { current = store; }
// Skips the check in Store, so callers can ask whether a store is set.
PrefsStore* PlayerPrefs::Current() { return current; }

int PlayerPrefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void PlayerPrefs::SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

} // namespace eng
