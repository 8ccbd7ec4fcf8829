// SPDX-License-Identifier: MIT
// A run without a data folder (the drive interface) works in a private temporary folder it makes and
// deletes at the end; when none can be made it says so, and it never deletes a folder it did not make.
#include "support/AppFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

// Points TMPDIR somewhere for the life of the object.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (old_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(TempDataFolder, AFolderThatCannotBeMadeIsAClearErrorAndTheTemporaryFolderIsLeftAlone) {
    testsupport::TempDir base;
    // A temporary folder so deep that no folder fits inside it: making one fails, whoever runs the test.
    std::filesystem::path deep = base.path();
    while (deep.string().size() < 4085)
        deep /= std::string(std::min<size_t>(200, 4085 - deep.string().size() - 1), 'd');
    std::filesystem::create_directories(deep);
    { std::ofstream(deep / "k") << "someone else's file"; }
    ASSERT_TRUE(std::filesystem::exists(deep / "k"));

    {
        ScopedTmpdir tmp(deep.string());
        app::AppOptions options;
        options.temporaryDataDir = true;
        auto application = std::make_unique<app::App>(options);
        const std::string error = testsupport::ErrorOf(application->PrepareStorage());
        EXPECT_NE(error.find("could not make a private data folder"), std::string::npos) << error;
        application.reset();
    }
    EXPECT_TRUE(std::filesystem::exists(deep / "k")) << "the app deletes only a folder it made";
}

TEST(TempDataFolder, TheFolderItMadeGoesWithTheApp) {
    app::AppOptions options;
    options.temporaryDataDir = true;
    auto application = std::make_unique<app::App>(options);
    ASSERT_TRUE(testsupport::Succeeded(application->PrepareStorage()));
    const std::filesystem::path made = application->world().Get<eng::AppService>().dataPath;
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_NE(made, std::filesystem::temp_directory_path());
    application.reset();
    EXPECT_FALSE(std::filesystem::exists(made));
}

} // namespace
