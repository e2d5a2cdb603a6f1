// A first start is one in a folder that holds none of the session's files yet.
#include "session/firststart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/history.h"
#include "settings/settings.h"
#include "support/folder_fixture.h"
#include "tables/datafile.h"

namespace vorbex::testing {
namespace {

using FirstStartTest = FolderTest;

TEST_F(FirstStartTest, OnlyAFolderWithoutAnyOfTheFilesIsAFirstStart) {
    const struct Case {
        const char* name;
        std::vector<std::string> files;
        bool first;
    } cases[] = {
        {"an empty folder", {}, true},
        {"the layout file only", {"Vorbex Calculator.in0"}, true},
        {"another program's files", {"notes.txt", "other.clc"}, true},
        {"the settings file only", {kSettingsFile}, false},
        {"the history file only", {kHistoryFile}, false},
        {"the data file only", {kDefaultDataFile}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is a mere "x" because the check goes by presence, not by whether the file
        // can be read. The files are removed again below, as the next case expects an empty
        // folder.
        for (const std::string& file : c.files) WriteRaw(file, "x");
        EXPECT_EQ(IsFirstStart(), c.first);
        for (const std::string& file : c.files) std::filesystem::remove(file);
    }
}

TEST_F(FirstStartTest, AnythingInAFilesPlaceCountsAsThere) {
    // The link points nowhere, so a check that follows links would find no file; the entry itself
    // has to count. It is removed before the second half, where a folder in the settings file's
    // place must count alone.
    ASSERT_EQ(symlink("nowhere/hist.clh", kHistoryFile.c_str()), 0);
    EXPECT_FALSE(IsFirstStart());
    std::filesystem::remove(kHistoryFile);
    std::filesystem::create_directory(kSettingsFile);
    EXPECT_FALSE(IsFirstStart());
}

TEST_F(FirstStartTest, TheDataFileIsTheCurrentOne) {
    WriteRaw(kDefaultDataFile, "x");
    // With another current data file, the data.clc lying here no longer counts, and elsewhere.clc
    // does not exist.
    CurrentDataFile = "elsewhere.clc";
    EXPECT_TRUE(IsFirstStart());
}

}  // namespace
}  // namespace vorbex::testing
