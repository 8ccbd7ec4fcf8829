// SPDX-License-Identifier: MIT
#pragma once
// Stored settings: a key-value store of 32-bit integers and texts kept in "prefs.sqlite" inside the app's
// data folder, the persistent key-value store that the game reaches through StoredSettings.
//
// Contract:
//   - Reads always see what was set, at once (they are served from memory).
//   - Changes made during a frame become durable when EndFrame returns: after that a kill -9 of the process
//     does not lose them, and never leaves the file damaged. The changes of one frame land together or not
//     at all. Destroying the store saves what is still pending.
//   - A key holds one type at a time; setting the other type replaces it, and reading it as the other type
//     gives the default.
//   - Outside-world failures never stop the game: a data folder or file that cannot be used is reported with
//     one error line and the store keeps the settings in memory for the session. A damaged file is moved
//     aside (never deleted or overwritten) and a fresh one is started. A file that can be read but not
//     written (a read-only file system) is read: the game plays on its settings, changes wait in memory
//     (said once in the log) and are all saved by the first EndFrame, tried about once a second, that
//     can open it for writing again.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class SettingsStore {
public:
    using Value = std::variant<int, std::string>;

    // What a store holds, so a damaged or hostile file cannot make loading it slow or huge. The game's
    // texts are flags and names of a few bytes: a key or text longer than kMaxTextBytes is not stored
    // (SetString refuses it) and not loaded; loading stops taking rows once kMaxLoadedBytes of keys and
    // texts are in. Rows left out are named in the log and stay in the file.
    static constexpr std::size_t kMaxTextBytes = 1024u * 1024u;
    static constexpr std::size_t kMaxLoadedBytes = 16u * 1024u * 1024u;

    // How far a commit in EndFrame is pushed before EndFrame returns.
    enum class Durability {
        // Written to the operating system: survives the process being killed (the case a phone app meets
        // when it is swiped away or killed in the background); the last frames may be lost, but the file
        // stays sound, if the whole device loses power. No disk flush per frame.
        ProcessCrash,
        // Also flushed to the storage device at every commit: survives power loss, at the price of a device
        // flush in each frame that changed something.
        PowerLoss,
    };

    // Opens (creating when needed) dataDir/"prefs.sqlite". Never returns null: on failure it logs what failed
    // and returns a store that keeps its settings in memory for this session.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir,
                                               Durability durability = Durability::ProcessCrash);
    // A store that never touches a file (tools, tests that need no persistence).
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, int v);
    void SetString(std::string_view key, std::string_view v);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Called by the engine at the end of every frame: commits the frame's changes in one transaction.
    // A frame without changes does no work. If the commit fails (disk full, I/O error) the changes stay
    // pending and are tried again at the next EndFrame; the failure is logged once until a commit succeeds.
    void EndFrame();

    // Every key with its value, sorted by key. For debugging.
    std::vector<std::pair<std::string, Value>> Entries() const;

    // False when the store works in memory only (see Open).
    bool IsPersistent() const;
    // True while the settings file could be read but not written; PendingChanges then wait for it.
    bool IsReadOnly() const;
    // The settings file, or empty when in memory only.
    const std::filesystem::path& FilePath() const;
    // Changes set since the last successful commit (0 right after EndFrame unless a commit failed).
    std::size_t PendingChanges() const;
    // Why the last commit failed, while changes wait because of it; empty once a commit succeeds.
    const std::string& CommitError() const;
    // Commits written to the file so far: the page copies its data folder to lasting storage when this moves.
    uint64_t Commits() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace eng
