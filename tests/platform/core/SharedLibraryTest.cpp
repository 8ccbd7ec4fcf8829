// SPDX-License-Identifier: MIT
#include "platform/core/SharedLibrary.h"

#include <cstdlib>
#include <gtest/gtest.h>

using eng::SharedLibrary;

// Loads a system library at run time and calls a function through a pointer that Bind fills in by
// name, then checks that failures leave the pointer null and name what was missing.
TEST(SharedLibrary, ALoadedLibrarysFunctionsAreCalledThroughWhatBindSets) {
    SharedLibrary libm("libm.so.6");
    double (*cosine)(double) = nullptr;
    libm.Bind(cosine, "cos");
    ASSERT_TRUE(libm.ok()) << libm.error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamedInTheError) {
    SharedLibrary missing("libjj-no-such-library.so.1");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("libjj-no-such-library.so.1"), std::string::npos) << missing.error();
    // Starts out non-null, so the check below proves that Bind clears the pointer rather than
    // leaving it as it was.
    void (*fn)() = &std::abort;
    missing.Bind(fn, "anything");
    EXPECT_EQ(fn, nullptr) << "nothing bound from a library that is not there";

    SharedLibrary libm("libm.so.6");
    libm.Bind(fn, "jj_no_such_function");
    EXPECT_EQ(fn, nullptr);
    // A missing function turns ok() false even though the library itself loaded.
    EXPECT_FALSE(libm.ok());
    EXPECT_NE(libm.error().find("jj_no_such_function"), std::string::npos) << libm.error();
}
