// SPDX-License-Identifier: MIT
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::SettingsStore;

namespace {

// Tests SettingsStore against real files in a temporary folder, mostly by writing through one
// store, letting it close, and opening a second one on the same folder to see what reached the
// disk. Raw byte helpers and direct SQLite connections put the file into states the store would
// not produce itself: damage, a held lock, rows of other types. The fixture captures the log, and
// TakeCaptured() is called before a step so that later checks do not see lines from earlier ones.
// The last tests cover StoredSettings, which passes its calls on to whichever store is current.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file rather than writing over its start, so no old tail is left behind. The
// stream closes on return, which puts the bytes in place before the caller opens a store. Parent
// folders are not created here.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Looks at the lines captured so far, so a test that expects an earlier error has to call
    // TakeCaptured() first, or that error is counted here too.
    bool AnyError() const {
        for (const auto& line : eng::Log::Captured())
            if (line.level == LogLevel::Error) return true;
        return false;
    }

    testsupport::CapturedLog log_;
    // Stores are locals of the test bodies and are destroyed before the fixture's members, so the
    // folder still exists when a closing store writes its last changes.
    testsupport::TempDir dir{"prefs"};
    // Has to stay below dir: its initializer reads dir.path(), and members are initialized in the
    // order they are declared.
    fs::path file = dir.path() / "prefs.sqlite";
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningTheStore) {
    // Covers both ends of the int range, bytes outside ASCII, an empty text, and a text that would
    // break out of a statement if it were pasted into SQL. Strings with a NUL inside are given an
    // explicit length, because the constructor from a plain literal stops at the first NUL:
    // ("a\0b", 3) holds three bytes, without the 3 it would hold one.
    const std::vector<std::pair<std::string, SettingsStore::Value>> cases = {
        {"Coins", 1234},
        {"BestScore", 0},
        {"Negative", -17},
        {"Max", INT_MAX},
        {"Min", INT_MIN},
        {"IsWhatAppShareG", std::string("true")},
        {"Empty", std::string()},
        {"Unicode \xC3\xA9\xE2\x82\xAC", std::string("caf\xC3\xA9 \xF0\x9F\x8D\xBA")},
        {"WithNul", std::string("a\0b", 3)},
        {std::string("key\0tail", 8), 5},
        {"Quotes", std::string("'); DROP TABLE prefs; --")},
        {"Long", std::string(100000, 'x')},
    };
    {
        // The inner scope closes this store before the next one opens, so the second can only know
        // the values from the file.
        auto store = SettingsStore::Open(dir.path());
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& [key, value] : cases) {
            if (auto* i = std::get_if<int>(&value))
                store->SetInt(key, *i);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        store->EndFrame();
        // Nothing pending shows that EndFrame() did the commit and that the values do not depend
        // on the save at closing.
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    auto store = SettingsStore::Open(dir.path());
    EXPECT_FALSE(AnyError());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store->HasKey(key));
        // The defaults 99 and "default" are not among the stored values, so a lost key cannot pass
        // by returning its default. With 0 as default, a lost BestScore would look right.
        if (auto* i = std::get_if<int>(&value))
            EXPECT_EQ(store->GetInt(key, 99), *i);
        else
            EXPECT_EQ(store->GetString(key, "default"), std::get<std::string>(value));
    }
    // An equal count rules out extra keys and two keys merged into one.
    EXPECT_EQ(store->Entries().size(), cases.size());
    EXPECT_FALSE(store->HasKey("key")) << "a key with a NUL inside must not be cut at the NUL";
}

TEST_F(SettingsStoreTest, ChangesNotYetCommittedAreSavedWhenTheStoreCloses) {
    {
        // EndFrame() is left out on purpose, so closing the store at the end of the scope is the
        // only thing that can save these two changes.
        auto store = SettingsStore::Open(dir.path());
        store->SetInt("Coins", 7);
        store->SetString("Player0", "owned");
        EXPECT_EQ(store->PendingChanges(), 2u);
    }
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Coins"), 7);
    EXPECT_EQ(store->GetString("Player0"), "owned");
}

TEST_F(SettingsStoreTest, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    {
        auto store = SettingsStore::Open(dir.path());
        store->SetInt("Coins", 5);
        // A type mismatch is neither converted nor treated as a missing key: the caller gets its
        // default, while HasKey() still answers true.
        EXPECT_EQ(store->GetString("Coins", "none"), "none");
        EXPECT_TRUE(store->HasKey("Coins"));
        store->SetString("Flag", "true");
        EXPECT_EQ(store->GetInt("Flag", -1), -1);
        // Setting the other type replaces the value and its type.
        store->SetString("Coins", "five");
        // Getting 5 here would mean that the old int had survived beside the new text.
        EXPECT_EQ(store->GetInt("Coins", 42), 42);
        EXPECT_EQ(store->GetString("Coins"), "five");
        store->EndFrame();
    }
    // Repeats the reads on a reopened store, since the type of each value has to be kept in the
    // file as well as in memory.
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Coins", 42), 42);
    EXPECT_EQ(store->GetString("Coins"), "five");
    EXPECT_EQ(store->GetInt("Flag", -1), -1);
    EXPECT_EQ(store->GetInt("Missing", 3), 3);
    EXPECT_EQ(store->GetString("Missing", "d"), "d");
}

TEST_F(SettingsStoreTest, DeletionsReachTheFileInFrameOrder) {
    {
        auto store = SettingsStore::Open(dir.path());
        for (const char* key : {"a", "b", "c", "d"})
            store->SetInt(key, 1);
        // Commits the four keys first, so the deletions below have to remove rows from the file
        // and cannot simply cancel sets that are still waiting.
        store->EndFrame();

        store->DeleteKey("a");
        store->DeleteKey("b");
        store->SetInt("b", 2); // deleted and set again within one frame: the set wins
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->EndFrame();
    }
    {
        auto store = SettingsStore::Open(dir.path());
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        EXPECT_TRUE(store->HasKey("c"));

        store->SetInt("x", 1);
        store->DeleteAll(); // everything before it in the frame goes too
        // The store held b, c and d from the file and x from this frame only; DeleteAll() has to
        // clear both kinds.
        EXPECT_TRUE(store->Entries().empty());
        store->SetString("after", "kept");
        store->EndFrame();
    }
    auto store = SettingsStore::Open(dir.path());
    auto entries = store->Entries();
    // One entry proves both halves of the order: the rows from before DeleteAll() are gone, and
    // the set that followed it in the same frame was not swept away.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "after");
    EXPECT_EQ(std::get<std::string>(entries[0].second), "kept");
}

TEST_F(SettingsStoreTest, SettingTheValueAKeyAlreadyHoldsLeavesNothingToCommit) {
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("Coins", 10);
    store->SetString("Name", "jar");
    store->EndFrame();
    store->SetInt("Coins", 10);
    store->SetString("Name", "jar");
    store->DeleteKey("NeverSet");
    // Setting an equal value and deleting a key that does not exist both leave the store as it
    // was, so neither may cause a write at the end of the frame.
    EXPECT_EQ(store->PendingChanges(), 0u);
    store->SetInt("Coins", 11);
    store->SetInt("Coins", 10); // back to the stored value still counts as a change to write
    // Two sets of one key make one pending change, because changes are counted by key and not by
    // call.
    EXPECT_EQ(store->PendingChanges(), 1u);
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAFreshStore) {
    // SQLite accepts a file of zero bytes as an empty database, so this must not be handled like
    // damage, with an error and a renamed file.
    WriteBytes(file, "");
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(AnyError());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite.damaged-1"));
}

// A real settings file with enough rows to span several pages, then one of its pages overwritten.
void WriteStoreWithOverwrittenPage(const fs::path& dataDir, const fs::path& file) {
    {
        // Closing the store at the end of the scope saves the rows. 400 texts of 100 bytes are at
        // least 40000 bytes, well past the 12288 required below.
        auto store = SettingsStore::Open(dataDir);
        for (int i = 0; i < 400; ++i)
            store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(file);
    // A fatal assertion returns from this helper only, not from the test that called it, so the
    // caller has to look at HasFatalFailure() afterwards.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Overwrites bytes 4096 to 8191 and leaves the first 4096 alone. The SQLite header stays
    // valid, so a look at the header alone would not reveal this damage.
    for (std::size_t i = 4096; i < 2 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

// Builds a well-formed SQLite database whose prefs table has other columns than the store's. Only
// a check of the table's layout can tell that it is not a settings file.
void WriteForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('x', 1.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    // Each case gets both the folder and the file, because one of them builds its damage from a
    // real store, which is opened by folder.
    struct Case {
        const char* name;
        std::function<void(const fs::path& dataDir, const fs::path& file)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path&, const fs::path& f) {
             WriteBytes(f, std::string(5000, '\x7f') + "not a database");
         }},
        {"SQLite header then garbage",
         [](const fs::path&, const fs::path& f) {
             // The length 16 keeps the NUL that ends SQLite's header string; without it the string
             // would stop after 15 characters.
             WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(200, '\xff'));
         }},
        {"overwritten page", WriteStoreWithOverwrittenPage},
        {"foreign prefs table", [](const fs::path&, const fs::path& f) { WriteForeignDatabase(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the number in the damaged file's name at 1 and leaves
        // nothing over from the case before.
        testsupport::TempDir caseDir{"prefs-damaged"};
        const fs::path caseFile = caseDir.path() / "prefs.sqlite";
        c.damage(caseDir.path(), caseFile);
        // Stops the test if a damage helper failed, since its assertions end only the helper and
        // the checks below would run on a wrong file.
        if (HasFatalFailure()) return;
        // Read before the store opens, because opening moves the file away; this copy is what the
        // moved file is compared with.
        const std::string damagedBytes = ReadBytes(caseFile);
        eng::Log::TakeCaptured();

        {
            auto store = SettingsStore::Open(caseDir.path());
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(eng::Log::Contains("is damaged", LogLevel::Error));
            EXPECT_TRUE(eng::Log::Contains("prefs.sqlite.damaged-1", LogLevel::Error));
            EXPECT_EQ(ReadBytes(caseDir.path() / "prefs.sqlite.damaged-1"), damagedBytes)
                << "kept exactly as found";
            EXPECT_TRUE(store->Entries().empty());
            store->SetInt("Coins", 3);
        }
        // Drops the errors that the first opening was expected to log, so AnyError() below judges
        // the second opening alone.
        eng::Log::TakeCaptured();
        auto store = SettingsStore::Open(caseDir.path());
        EXPECT_FALSE(AnyError()) << "the fresh file is sound";
        EXPECT_EQ(store->GetInt("Coins"), 3);
    }
}

TEST_F(SettingsStoreTest, EachDamagedFileGetsItsOwnNameWithItsLog) {
    WriteBytes(file, "first damaged file, long enough to look like something");
    // The += adds to the file name of a copy, giving "prefs.sqlite-wal", the name SQLite uses for
    // the log beside a database. The / operator would have made a path inside the file instead.
    WriteBytes(fs::path(file) += "-wal", "its write-ahead log");
    // The returned store is not kept, so it closes at the end of this statement.
    SettingsStore::Open(dir.path());
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite.damaged-1-wal"), "its write-ahead log")
        << "a stale log must not be left beside the fresh file";

    SettingsStore::Open(dir.path()).reset(); // closes cleanly, so the fresh file is whole again
    WriteBytes(file, "second damaged file, also long enough to look like something");
    eng::Log::TakeCaptured();
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(eng::Log::Contains("prefs.sqlite.damaged-2", LogLevel::Error));
    // The first damaged file still has its own bytes, so the second took the next number and did
    // not replace it.
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite.damaged-1"),
              "first damaged file, long enough to look like something");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.sqlite.damaged-2"),
              "second damaged file, also long enough to look like something");
}

TEST_F(SettingsStoreTest, UnusableDataFolderIsReportedAndSettingsStayInMemory) {
    struct Case {
        const char* name;
        fs::path dataDir;
        std::function<void()> prepare;
    };
    const fs::path blocker = dir.path() / "a-file";
    // The prepare functions run inside the loop, after the leftovers of the previous case are
    // removed; run here, they would get in each other's way, as they share one temporary folder.
    const std::vector<Case> cases = {
        {"folder below a regular file", blocker / "data", [&] { WriteBytes(blocker, "in the way"); }},
        {"data folder is a regular file", blocker, [&] { WriteBytes(blocker, "in the way"); }},
        {"settings file is a folder", dir.path() / "data",
         [&] { fs::create_directories(dir.path() / "data" / "prefs.sqlite" / "inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The blocker is a file in two cases, while the third needs a real folder named data, so
        // both paths are cleared before each case.
        fs::remove_all(dir.path() / "a-file");
        fs::remove_all(dir.path() / "data");
        c.prepare();
        eng::Log::TakeCaptured();

        auto store = SettingsStore::Open(c.dataDir);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(eng::Log::Contains("in memory for this session", LogLevel::Error));
        EXPECT_TRUE(eng::Log::Contains(c.dataDir.string(), LogLevel::Error)) << "says which folder";
        store->SetInt("Coins", 12);
        store->SetString("Name", "jar");
        store->EndFrame();
        EXPECT_EQ(store->GetInt("Coins"), 12);
        EXPECT_EQ(store->GetString("Name"), "jar");
        // Even with no file to write to, EndFrame() empties the list of changes, so it cannot grow
        // for the whole session.
        EXPECT_EQ(store->PendingChanges(), 0u);
        EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.sqlite.damaged-1")) << "nothing was moved";
    }
    // The last case's folder and its content are still there, so the store did not delete what
    // stood in its way.
    EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "prefs.sqlite" / "inside"));
}

TEST_F(SettingsStoreTest, ACommitThatFailsKeepsTheChangesAndSavesThemLater) {
    auto store = SettingsStore::Open(dir.path());
    // Another connection holds the write lock, as a debugging tool or a second instance might.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write and leave the store free to commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("Coins", 5);
    store->EndFrame();
    EXPECT_EQ(store->PendingChanges(), 1u);
    store->SetString("Name", "jar");
    store->EndFrame();
    // The change from the failed frame stays pending and the new one joins it, so both go out with
    // the next commit that succeeds.
    EXPECT_EQ(store->PendingChanges(), 2u);
    EXPECT_EQ(store->GetInt("Coins"), 5) << "reads still see the change";
    int errors = 0;
    for (const auto& line : eng::Log::Captured())
        errors += line.level == LogLevel::Error && line.text.find("could not save") != std::string::npos;
    EXPECT_EQ(errors, 1) << "a failure is reported once, not every frame";

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No value has changed since the last attempt, so this also shows that EndFrame() tries again
    // with what is still pending.
    store->EndFrame();
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_TRUE(eng::Log::Contains("saved to", LogLevel::Info));
    // Closes the store so that the next one reads from the file.
    store.reset();
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("Coins"), 5);
    EXPECT_EQ(reopened->GetString("Name"), "jar");
}

TEST_F(SettingsStoreTest, RowsOfAnUnknownTypeAreReportedAndLeftInTheFile) {
    // The temporary store closes at the end of the statement and saves Coins, which also creates
    // the table used below.
    SettingsStore::Open(dir.path())->SetInt("Coins", 9);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The columns are key, type and value, with type 0 for ints. One row has a type the store does
    // not know, one holds 4294967296, which is 2^32 and would become 0 if cut to 32 bits, and one
    // is marked as an int but holds a text.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('Float', 7, 1.5);"
                           "INSERT INTO prefs VALUES('TooBig', 0, 4294967296);"
                           "INSERT INTO prefs VALUES('IntAsText', 0, 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Counts through a connection of its own, so it sees the rows committed to the file, including
    // those the store ignored when loading.
    auto countRows = [&] {
        sqlite3* check = nullptr;
        sqlite3_open(file.c_str(), &check);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(check, "SELECT count(*) FROM prefs", -1, &st, nullptr);
        sqlite3_step(st);
        int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(check);
        return n;
    };

    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Coins"), 9);
    for (const char* key : {"Float", "TooBig", "IntAsText"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(
            eng::Log::Contains("ignored the stored key '" + std::string(key) + "'", LogLevel::Warning));
    }
    EXPECT_FALSE(AnyError());
    store->SetInt("Coins", 10);
    store->EndFrame();
    // The four rows are Coins and the three inserted by hand; committing a change to one key must
    // not rewrite the table from what is in memory.
    EXPECT_EQ(countRows(), 4) << "rows it does not understand are not thrown away";
    // Here the rows it could not read go too: DeleteAll() empties the table and does not just
    // delete the keys it knows.
    store->DeleteAll();
    store->EndFrame();
    EXPECT_EQ(countRows(), 0);
}

TEST_F(SettingsStoreTest, TextsPastTheLimitAndRowsPastTheLoadLimitAreLeftInTheFileAndNamed) {
    SettingsStore::Open(dir.path())->SetInt("Coins", 9);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // One text a byte past the limit (1 MiB), one at it; then 300 texts of 60000 bytes, 18 MB in all.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO prefs VALUES('Huge', 1, printf('%.*c', 1048577, 'x'));"
                     "INSERT INTO prefs VALUES('AtLimit', 1, printf('%.*c', 1048576, 'y'));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "INSERT INTO prefs SELECT printf('bulk%03d', i), 1, printf('%.*c', 60000, 'z') FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_FALSE(store->HasKey("Huge"));
    // A text of exactly the limit is loaded whole, so the limit itself is still allowed.
    EXPECT_EQ(store->GetString("AtLimit").size(), SettingsStore::kMaxTextBytes);
    std::size_t loaded = 0, bulk = 0;
    for (const auto& [key, value] : store->Entries()) {
        // Counts key and text bytes and takes ints as 0.
        loaded += key.size() +
                  (std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 0);
        bulk += key.starts_with("bulk");
    }
    EXPECT_LE(loaded, SettingsStore::kMaxLoadedBytes);
    // More than 200 of these texts is over 12000000 bytes loaded, while fewer than 300 shows that
    // the load limit did cut some off.
    EXPECT_GT(bulk, 200u) << "the limit is far above what a game stores";
    EXPECT_LT(bulk, 300u);
    EXPECT_TRUE(eng::Log::Contains("ignored the stored key 'Huge'", LogLevel::Warning));
    EXPECT_TRUE(
        eng::Log::Contains("longer than the 1048576 bytes a stored text may hold", LogLevel::Warning));
    EXPECT_TRUE(eng::Log::Contains("more stored keys", LogLevel::Warning)) << "the rest in one line";
    int lines = 0;
    for (const auto& line : eng::Log::Captured())
        lines += line.text.find("ignored") != std::string::npos;
    EXPECT_LE(lines, 7) << "a few keys by name, then a count";

    // A text the store could not load again is not taken.
    store->SetString("Note", std::string(SettingsStore::kMaxTextBytes + 1, 'n'));
    // One byte over the limit is refused when it is set, rather than accepted now and ignored at
    // the next opening.
    EXPECT_FALSE(store->HasKey("Note"));
    EXPECT_TRUE(eng::Log::Contains("a stored text may hold; it was not stored", LogLevel::Error));
}

TEST_F(SettingsStoreTest, StoredSettingsForwardToTheCurrentStore) {
    auto store = SettingsStore::Open(dir.path());
    // This second store stays empty, so a lookup that reaches it can be told from one that reaches
    // the first.
    auto other = SettingsStore::InMemory();
    {
        eng::StoredSettings::ScopedCurrent scope(store.get());
        eng::StoredSettings::SetInt("Coins", 40);
        eng::StoredSettings::SetString("GDPRConsent", "true");
        EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), 40);
        EXPECT_EQ(eng::StoredSettings::GetString("GDPRConsent"), "true");
        EXPECT_TRUE(eng::StoredSettings::HasKey("Coins"));
        {
            eng::StoredSettings::ScopedCurrent inner(other.get());
            EXPECT_FALSE(eng::StoredSettings::HasKey("Coins"));
        }
        // Leaving the inner scope brings back the store that was current before it, not null.
        EXPECT_EQ(eng::StoredSettings::Current(), store.get());
        eng::StoredSettings::DeleteKey("Coins");
        EXPECT_EQ(eng::StoredSettings::GetInt("Coins", -1), -1);
        eng::StoredSettings::DeleteAll();
        EXPECT_FALSE(eng::StoredSettings::HasKey("GDPRConsent"));
    }
    EXPECT_EQ(eng::StoredSettings::Current(), nullptr);
    // The deletions went through StoredSettings but show up in the store itself, which outlives
    // the scope that made it current.
    EXPECT_TRUE(store->Entries().empty());
}

TEST(SettingsStoreDeathTest, StoredSettingsWithoutAStoreSayHowToFixIt) {
    // In this style GoogleTest runs the test program anew for each death check, which avoids
    // forking a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A store left current by an earlier test would keep the calls below from dying, so this is
    // checked first.
    ASSERT_EQ(eng::StoredSettings::Current(), nullptr);
    EXPECT_DEATH(eng::StoredSettings::GetInt("Coins"), "StoredSettings::SetCurrent");
    EXPECT_DEATH(eng::StoredSettings::SetString("Coins", "1"), "no current store");
}

} // namespace
