// SPDX-License-Identifier: MIT
#include "platform/storage/DataFiles.h"

#include "platform/core/Log.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using eng::LogLevel;

namespace {

// Checks reading, writing and removing files by relative path below one data folder, on a real
// temporary directory. Each case compares three things: the returned value, the files really on
// disk, and the captured log, which must hold an error line for a refusal or a failed write but
// none for a file that is merely missing. The members are built in order, since the data folder
// lies inside the temporary directory and the tested object takes its path; SetUp creates that
// folder before a case runs.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dataDir); }
    std::vector<std::string> FilesBelow(const fs::path& p) const {
        std::vector<std::string> out;
        // This iterator does not follow directory symlinks by default, so a link back to a parent
        // folder cannot make it loop.
        for (const auto& e : fs::recursive_directory_iterator(p))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), p).string());
        // Directory order is unspecified, so sorting is what makes the lists comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::CapturedLog log_;
    testsupport::TempDir top{"datafiles"};
    fs::path dataDir = top.path() / "data";
    eng::DataFiles files{dataDir};
};

TEST_F(DataFilesTest, WrittenTextReadsBackAndReplacesTheOldFileWithoutLeftovers) {
    // The explicit length carries the string past its embedded NUL, where the constructor without
    // one would stop. The bytes 0 and 0xff show that the content is not treated as C text or
    // UTF-8.
    const std::string bytes = std::string("{\"sno\":1}\n\0\xff tail", 16);
    ASSERT_TRUE(files.WriteText("JSON/settings.json", "old content that is longer"));
    ASSERT_TRUE(files.WriteText("JSON/settings.json", bytes));
    EXPECT_EQ(files.ReadText("JSON/settings.json"), bytes);
    EXPECT_TRUE(files.Exists("JSON/settings.json"));
    EXPECT_TRUE(files.WriteText("./XML/a.xml", ""));
    // An empty file reads back as an empty string, which differs from the nullopt of a missing
    // one.
    EXPECT_EQ(files.ReadText("XML/a.xml"), "");
    EXPECT_EQ(FilesBelow(dataDir), (std::vector<std::string>{"JSON/settings.json", "XML/a.xml"}))
        << "no temporary file is left behind";
    EXPECT_TRUE(eng::Log::Captured().empty());
}

TEST_F(DataFilesTest, MissingFileIsAbsentWithoutAnErrorLine) {
    EXPECT_EQ(files.ReadText("JSON/none.json"), std::nullopt);
    EXPECT_FALSE(files.Exists("JSON/none.json"));
    EXPECT_FALSE(files.Remove("JSON/none.json"));
    EXPECT_TRUE(eng::Log::Captured().empty());
}

TEST_F(DataFilesTest, RemoveTakesFilesButNeverFolders) {
    ASSERT_TRUE(files.WriteText("JSON/a.json", "{}"));
    EXPECT_TRUE(files.Remove("JSON/a.json"));
    EXPECT_FALSE(files.Exists("JSON/a.json"));
    EXPECT_FALSE(files.Remove("JSON"));
    EXPECT_TRUE(fs::is_directory(dataDir / "JSON"));
    EXPECT_TRUE(eng::Log::Contains("not a file", LogLevel::Error));
}

TEST_F(DataFilesTest, FailedWriteLeavesTheOldStateAndSaysWhy) {
    // A folder occupies the name of the target file, so the write cannot put a file there.
    fs::create_directories(dataDir / "JSON" / "taken.json");
    ASSERT_TRUE(files.WriteText("blocker", "a file"));
    EXPECT_FALSE(files.WriteText("JSON/taken.json", "text")) << "a folder is in the way";
    EXPECT_FALSE(files.WriteText("blocker/inside.json", "text")) << "a file is in the way of the folder";
    EXPECT_TRUE(eng::Log::Contains("cannot write", LogLevel::Error));
    EXPECT_TRUE(fs::is_directory(dataDir / "JSON" / "taken.json"));
    EXPECT_EQ(files.ReadText("blocker"), "a file");
    EXPECT_EQ(FilesBelow(dataDir), (std::vector<std::string>{"blocker"}));
}

TEST_F(DataFilesTest, PathsThatLeaveTheDataFolderAreRefused) {
    // A file beside the data folder that an escaping path would reach.
    const fs::path outside = top.path() / "outside.txt";
    { std::ofstream(outside) << "secret"; }
    // Makes "link/outside.txt" look as if it were inside the data folder although it resolves to
    // the file beside it. Comparing the path text alone would let it through.
    fs::create_symlink(top.path(), dataDir / "link");
    // "a/..", "." and the empty path lead to the data folder itself, which is refused just like a
    // path above it.
    const std::vector<std::string> cases = {
        "../outside.txt",
        "JSON/../../outside.txt",
        "a/..",
        "..",
        (top.path() / "outside.txt").string(),
        "/",
        "",
        ".",
        "link/outside.txt",
    };
    for (const auto& path : cases) {
        SCOPED_TRACE("path '" + path + "'");
        // Empties the log for each path, so that the four calls below must give exactly four
        // lines, one each.
        eng::Log::TakeCaptured();
        EXPECT_EQ(files.ReadText(path), std::nullopt);
        EXPECT_FALSE(files.WriteText(path, "overwritten"));
        EXPECT_FALSE(files.Exists(path));
        EXPECT_FALSE(files.Remove(path));
        ASSERT_EQ(eng::Log::Captured().size(), 4u);
        for (const auto& line : eng::Log::Captured()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find("refused the path"), std::string::npos) << line.text;
        }
    }
    std::ifstream in(outside);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "secret");
    // No new file has appeared beside the data folder or in it, so the refused writes left nothing
    // behind.
    EXPECT_EQ(FilesBelow(top.path()), (std::vector<std::string>{"outside.txt"}));
}

TEST_F(DataFilesTest, DotDotInsideANameIsNotAnEscape) {
    // The dots are part of a longer name, so a plain search for ".." in the path would wrongly
    // refuse it.
    EXPECT_TRUE(files.WriteText("JSON/..name..json", "{}"));
    EXPECT_EQ(files.ReadText("JSON/..name..json"), "{}");
}

} // namespace
