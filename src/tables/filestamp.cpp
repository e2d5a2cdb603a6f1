/*
 * Boils a file down to existence, readability, size and hash, so a later state can be compared
 * without the earlier bytes.
 */
#include "tables/filestamp.h"

#include <cerrno>

#include "base/filestore.h"

namespace vorbex {

FileStamp StampOf(FileProblem problem, std::string_view bytes) {
    if (problem == ENOENT) return {};
    if (problem) return {true, false, 0, 0};
    return {true, true, bytes.size(), Fnv1a(bytes)};
}

FileStamp StampFile(const std::string& path, std::size_t cap) {
    std::string bytes;
    const FileProblem problem = ReadWholeFile(path, bytes, cap);
    return StampOf(problem, bytes);
}

bool ChangedOnDisk(const std::string& path, std::size_t cap, const FileStamp& stamp) {
    const FileStamp now = StampFile(path, cap);
    if (!now.exists) return false;
    if (!stamp.exists || now.read != stamp.read) return true;
    // Both stamps are readable or both unreadable here; unreadable ones hold zeros, so they match
    // even if their errors differ.
    return now.size != stamp.size || now.hash != stamp.hash;
}

}  // namespace vorbex
