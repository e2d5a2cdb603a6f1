// What a file held when this session last read or wrote it, so that a save
// nobody asked for can tell whether another program has written it since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/filestore.h"

namespace vorbex {

struct FileStamp {
    bool exists = false;
    bool read = false;  // false for a file that exists but could not be read
    std::size_t size = 0;
    std::uint64_t hash = 0;  // of the bytes; a stamp never leaves the process
};

// The stamp of a read: `problem` as ReadWholeFile returned it and the bytes it
// gave (or the bytes just written, with no problem). A missing file has the empty stamp.
FileStamp StampOf(FileProblem problem, std::string_view bytes);

// The stamp of the file as it is now.
FileStamp StampFile(const std::string& path, std::size_t cap);

// True when the file no longer is what `stamp` says: it was missing and now
// exists, its bytes differ, or it could be read then and not now. A file that
// is gone now has lost nothing that writing it could destroy, so it is unchanged.
bool ChangedOnDisk(const std::string& path, std::size_t cap, const FileStamp& stamp);

// Why a save at exit left such a file alone, for NotSavedText.
inline constexpr std::string_view kChangedOnDiskText = "another program changed it since it was loaded or saved here";

}  // namespace vorbex
