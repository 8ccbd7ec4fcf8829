// SPDX-License-Identifier: MIT
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/storage/SettingsDatabase.h"

#include <algorithm>
#include <system_error>

// Why one transaction per frame instead of write-through: the commit is the expensive part (a WAL append,
// plus a device flush with Durability::PowerLoss), not the rows in it. Measured with bench/prefs_bench.cpp
// (Linux VM, ext4; wall time per frame): one changed key 35 us, ten changed keys 60 us where writing each
// through would take ten commits, about 350 us; with PowerLoss 230 us and 260 us, and phone flash storage
// is slower still at flushing. A frame without changes costs 4 ns and a read 60 ns. ProcessCrash is the
// default: a frame's commit stays far below a frame's budget and a kill -9 loses nothing committed.

namespace eng {

namespace fs = std::filesystem;

struct SettingsStore::Impl {
    std::unique_ptr<SettingsDatabase> db; // null: in memory only, or read-only
    fs::path file;
    // The file could be read but not written: the store plays on what it held, keeps every change in
    // memory and tries to open it for writing again now and then, saving them all once it can.
    bool readOnly = false;
    Durability durability = Durability::ProcessCrash;
    int framesToReopen = 0;
    SettingsValues values;   // what reads see: the file's content with every pending change applied
    SettingsChanges pending; // changes since the last successful commit, applied after pendingDeleteAll
    bool pendingDeleteAll = false;
    bool commitFailing = false; // a failure has been logged and no commit has succeeded since
    std::string commitError;    // the last failure's reason while commitFailing
    uint64_t commits = 0;
};

namespace {

constexpr const char* kFileName = "prefs.sqlite";
constexpr int kReopenEveryFrames = 60;
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

std::string QuotedPath(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Moves the damaged file and its journal files to <file>.damaged-<n>[-wal|-shm|-journal] with the first n
// that names no existing file. Returns the new path of the main file, or the reason it failed. The journal
// files must go with it: a stale log next to a fresh file would be replayed into it.
Result<fs::path> MoveAside(const fs::path& file) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code ec;
        bool taken = fs::exists(aside, ec);
        for (const char* suffix : kCompanions)
            taken = taken || fs::exists(fs::path(aside) += suffix, ec);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return Error{"could not rename it to " + QuotedPath(aside) + ": " + ec.message()};
    for (const char* suffix : kCompanions) {
        fs::path from = file;
        from += suffix;
        if (!fs::exists(from, ec)) continue;
        fs::path to = aside;
        to += suffix;
        fs::rename(from, to, ec);
        if (ec)
            return Error{"moved it to " + QuotedPath(aside) + " but could not move " + QuotedPath(from) +
                         ": " + ec.message()};
    }
    return aside;
}

// One line per key left out, for the first few of each reason, and one line for the rest.
void WarnSkipped(const fs::path& file, const SkippedRows& rows, const std::string& why) {
    for (const auto& key : rows.firstKeys)
        Log::Warning("SettingsStore: ignored the stored key '" + MakeValidUtf8(key) + "' in " +
                     QuotedPath(file) + ": " + why + ". It stays in the file until it is set or deleted.");
    if (rows.count > rows.firstKeys.size())
        Log::Warning("SettingsStore: ignored " + std::to_string(rows.count - rows.firstKeys.size()) +
                     " more stored keys in " + QuotedPath(file) + " for the same reason: " + why + ".");
}

void WarnSkipped(const fs::path& file, const SettingsOpenResult& opened) {
    WarnSkipped(file, opened.otherType, "its type or value is not a 32-bit integer or a text");
    WarnSkipped(file, opened.tooLong,
                "its key or text is longer than the " + std::to_string(SettingsStore::kMaxTextBytes) +
                    " bytes a stored text may hold");
    WarnSkipped(file, opened.pastLimit,
                "the settings loaded before it already hold " +
                    std::to_string(SettingsStore::kMaxLoadedBytes) + " bytes, as much as a store loads");
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

SettingsStore::~SettingsStore() {
    EndFrame();
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& dataDir, Durability durability) {
    using Status = SettingsOpenResult::Status;
    const std::string inMemory = " Settings are kept in memory for this session only and will not be saved.";

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::Error("SettingsStore: cannot use the data folder " + QuotedPath(dataDir) + " (" +
                   (ec ? ec.message() : std::string("not a folder")) + ")." + inMemory);
        return InMemory();
    }

    fs::path file = dataDir / kFileName;
    SettingsOpenResult opened = SettingsDatabase::Open(file, durability);
    if (opened.status == Status::Damaged) {
        auto aside = MoveAside(file);
        if (!aside) {
            Log::Error("SettingsStore: the settings file " + QuotedPath(file) + " is damaged (" +
                       opened.error + ") and " + aside.error().message + ". It is left as it is." + inMemory);
            return InMemory();
        }
        Log::Error(
            "SettingsStore: the settings file " + QuotedPath(file) + " is damaged (" + opened.error +
            "); moved it aside to " + QuotedPath(*aside) +
            " and started a fresh settings file. Settings stored before are not loaded; the damaged file "
            "is kept for recovery.");
        opened = SettingsDatabase::Open(file, durability);
    }
    auto impl = std::make_unique<Impl>();
    if (opened.status != Status::Ok) {
        // A read-only file system, or a file this user may read but not write: the player's progress is
        // still there to play on.
        SettingsOpenResult read = SettingsDatabase::ReadOnly(file);
        if (read.status != Status::Ok) {
            Log::Error("SettingsStore: cannot open the settings file " + QuotedPath(file) + " (" +
                       opened.error + "). It is left as it is." + inMemory);
            return InMemory();
        }
        Log::Error("SettingsStore: the settings file " + QuotedPath(file) + " can be read but not written (" +
                   opened.error +
                   "). Playing on the settings it holds; changes are kept in memory and saved once it can be "
                   "written again.");
        impl->readOnly = true;
        impl->commitError = "the settings file cannot be written: " + opened.error;
        opened = std::move(read);
    }
    WarnSkipped(file, opened);

    impl->db = std::move(opened.db);
    impl->file = std::move(file);
    impl->durability = durability;
    impl->values = std::move(opened.values);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::GetInt(std::string_view key, int def) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return impl->values.find(key) != impl->values.end();
}

void SettingsStore::SetInt(std::string_view key, int v) {
    if (key.size() > kMaxTextBytes) {
        Log::Error("SettingsStore: a key of " + std::to_string(key.size()) + " bytes is longer than the " +
                   std::to_string(kMaxTextBytes) + " a stored key may hold; it was not stored.");
        return;
    }
    // values always equals the file plus the pending changes, so setting what it already holds changes
    // nothing: games that store a counter every frame cost no commit while it stands still.
    auto it = impl->values.find(key);
    if (it != impl->values.end()) {
        if (const int* old = std::get_if<int>(&it->second); old && *old == v) return;
        it->second = v;
    } else {
        impl->values.emplace(std::string(key), v);
    }
    impl->pending.insert_or_assign(std::string(key), Value(v));
}

void SettingsStore::SetString(std::string_view key, std::string_view v) {
    if (v.size() > kMaxTextBytes || key.size() > kMaxTextBytes) {
        // It would not be loaded again: refused now rather than lost at the next start.
        Log::Error("SettingsStore: the text for the key '" + MakeValidUtf8(key.substr(0, 64)) + "' is " +
                   std::to_string(std::max(v.size(), key.size())) + " bytes, more than the " +
                   std::to_string(kMaxTextBytes) + " a stored text may hold; it was not stored.");
        return;
    }
    auto it = impl->values.find(key);
    if (it != impl->values.end()) {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == v) return;
        it->second = std::string(v);
    } else {
        impl->values.emplace(std::string(key), std::string(v));
    }
    impl->pending.insert_or_assign(std::string(key), Value(std::string(v)));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return;
    impl->values.erase(it);
    impl->pending.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
    // Always goes to the file: it also clears rows that were skipped when loading.
    impl->values.clear();
    impl->pending.clear();
    impl->pendingDeleteAll = true;
}

void SettingsStore::EndFrame() {
    if (impl->pending.empty() && !impl->pendingDeleteAll) return;
    if (impl->readOnly) {
        // Opening reads the whole file again: tried about once a second while changes wait, not every
        // frame.
        if (impl->framesToReopen-- > 0) return;
        impl->framesToReopen = kReopenEveryFrames - 1;
        SettingsOpenResult opened = SettingsDatabase::Open(impl->file, impl->durability);
        if (opened.status != SettingsOpenResult::Status::Ok) return;
        // What memory holds is the truth: the file's content with this session's changes, all still
        // pending, so the commit below writes every one of them.
        impl->db = std::move(opened.db);
        impl->readOnly = false;
        impl->commitFailing = true; // the commit's success says "saved again"
    }
    if (impl->db) {
        if (auto saved = impl->db->Commit(impl->pendingDeleteAll, impl->pending); !saved) {
            if (!impl->commitFailing)
                Log::Error("SettingsStore: could not save " + std::to_string(impl->pending.size()) +
                           " changed settings to " + QuotedPath(impl->file) + " (" + saved.error().message +
                           "). They are kept in memory and saved at the end of a later frame.");
            impl->commitFailing = true;
            impl->commitError = saved.error().message;
            return;
        }
        if (impl->commitFailing)
            Log::Info("SettingsStore: settings saved to " + QuotedPath(impl->file) + " again.");
        impl->commitFailing = false;
        impl->commitError.clear();
        ++impl->commits;
    }
    impl->pending.clear();
    impl->pendingDeleteAll = false;
}

uint64_t SettingsStore::Commits() const {
    return impl->commits;
}

const std::string& SettingsStore::CommitError() const {
    return impl->commitError;
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Entries() const {
    return {impl->values.begin(), impl->values.end()};
}

bool SettingsStore::IsPersistent() const {
    return impl->db != nullptr || impl->readOnly;
}

bool SettingsStore::IsReadOnly() const {
    return impl->readOnly;
}

const fs::path& SettingsStore::FilePath() const {
    return impl->file;
}

std::size_t SettingsStore::PendingChanges() const {
    return impl->pending.size() + (impl->pendingDeleteAll ? 1 : 0);
}

} // namespace eng
