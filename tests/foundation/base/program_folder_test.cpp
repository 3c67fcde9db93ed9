// Where the program folder and its subfolders are.
#include <gtest/gtest.h>

#include "base/uCommonFuncs.h"

namespace {

TEST(ProgramFolderTest, OverrideAndSubfolders) {
    // The folder is given without a slash; ProgramFolder returns it with one, and every subfolder
    // is built beneath it, also ending in a slash.
    SetProgramFolder("/tmp/prog");
    EXPECT_EQ(ProgramFolder(), "/tmp/prog/");
    EXPECT_EQ(SystemFolder(), "/tmp/prog/System/");
    EXPECT_EQ(F10DataFolder(), "/tmp/prog/Data/F10/");
    EXPECT_EQ(AccountFolder(), "/tmp/prog/Data/Account/");
    SetProgramFolder("");
    EXPECT_EQ(IncludeTrailingSlash("a"), "a/");
    // An empty path gains no slash.
    EXPECT_EQ(IncludeTrailingSlash(""), "");
}

}  // namespace
