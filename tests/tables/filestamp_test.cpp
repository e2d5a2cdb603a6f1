// Whether a file is still what this session last read or wrote.
#include "tables/filestamp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "base/filestore.h"
#include "support/folder_fixture.h"

namespace vorbex::testing {
namespace {

// Checks change detection by taking a stamp of a path, altering what is there, and asking
// ChangedOnDisk to compare the two. One test stamps the disk through StampFile, the other builds
// stamps from bytes in memory through StampOf, and both kinds must compare alike.
class FileStampTest : public FolderTest {};

TEST_F(FileStampTest, OnlyAnotherFileInItsPlaceCountsAsAChange) {
    const std::string name = "f.clc";
    // Both lambdas capture by copy, since the returned one runs later from the table, when the
    // bytes argument is gone.
    const auto write = [name](const std::string& bytes) { return [name, bytes] { WriteRaw(name, bytes); }; };
    const auto nothing = [] {};
    const auto remove = [name] { std::filesystem::remove_all(name); };
    const auto folder = [name] {
        std::filesystem::remove_all(name);
        std::filesystem::create_directory(name);
    };
    const struct {
        const char* name;
        std::function<void()> before, after;
        // A removal expects false, but going from missing to an empty file expects true, so a
        // stamp must tell absent from empty.
        bool changed;
    } cases[] = {
        {"missing, still missing", nothing, nothing, false},
        {"missing, then made", nothing, write(""), true},
        {"the same bytes written again", write("abc"), write("abc"), false},
        {"other bytes of the same size", write("abc"), write("abd"), true},
        {"one byte more", write("abc"), write("abcd"), true},
        {"removed", write("abc"), remove, false},
        {"a folder in its place", write("abc"), folder, true},
        {"unreadable then, unreadable now", folder, nothing, false},
        {"unreadable then, readable now", folder,
         [&] {
             // The folder has to go first, because a directory cannot be opened for writing.
             remove();
             write("abc")();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file or folder the previous case left, which the "missing" cases rely on.
        remove();
        c.before();
        const FileStamp stamp = StampFile(name, kDataFileCap);
        c.after();
        EXPECT_EQ(ChangedOnDisk(name, kDataFileCap, stamp), c.changed);
    }
}

TEST_F(FileStampTest, TheStampOfWrittenBytesMatchesTheFileThatHoldsThem) {
    const std::string bytes = "//V\r\n>a=1; \"\"0\r\n//\r\n//F\r\n//";
    WriteRaw("f.clc", bytes);
    EXPECT_FALSE(ChangedOnDisk("f.clc", kDataFileCap, StampOf(0, bytes)));
    EXPECT_TRUE(ChangedOnDisk("f.clc", kDataFileCap, StampOf(0, bytes + " ")));
    // A stamp recording ENOENT differs once a file exists.
    EXPECT_TRUE(ChangedOnDisk("f.clc", kDataFileCap, StampOf(ENOENT, "")));
}

}  // namespace
}  // namespace vorbex::testing
