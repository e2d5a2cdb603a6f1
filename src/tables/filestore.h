// Whole-file reading and writing for the program's own files.
#pragma once

#include <string>
#include <string_view>

namespace vorbex {

// Reads the whole file; false when it cannot be opened or read. A bare name is
// resolved against the current directory at the moment of the call.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with `bytes` so that a failure never destroys what was there:
// the bytes go to a temporary file in the same folder, which is renamed over the
// old file only when every write and the close succeeded. False on failure, with
// the old file untouched and no temporary file left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vorbex
