// SPDX-License-Identifier: MIT
#pragma once
// The stored settings as the game code calls them: a process-wide facade over the current SettingsStore.
// The app opens the store once the data folder is known and makes it current; tests make a store on a
// temporary folder current (ScopedCurrent). Using the facade with no current store is a programming error.

#include "platform/storage/SettingsStore.h"

#include <string>
#include <string_view>

namespace eng {

class StoredSettings {
public:
    // The store is not owned; it must outlive its time as the current store. nullptr clears it.
    static void SetCurrent(SettingsStore* store);
    static SettingsStore* Current();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int v);
    // Adds `amount` to the stored int (`def` when absent) with SaturatingAdd and stores the sum; returns it.
    static int AddInt(std::string_view key, long long amount, int def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Makes a store current for a scope and restores the previous one after it.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(SettingsStore* store) : previous(Current()) { SetCurrent(store); }
        ~ScopedCurrent() { SetCurrent(previous); }
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        SettingsStore* previous;
    };
};

} // namespace eng
