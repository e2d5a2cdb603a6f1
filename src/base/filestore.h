// Whole-file reading and writing for the program's own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorbex {

// Caps that no real file of the program reaches; anything larger is refused
// at once instead of being read into memory.
constexpr std::size_t kDataFileCap = 4u << 20;
constexpr std::size_t kHistoryFileCap = 4u << 20;
constexpr std::size_t kSettingsFileCap = 16u << 10;

// Why a file could not be read or written: 0, an errno value, or one of these.
constexpr int kNotRegularFile = -1;
constexpr int kFileTooLarge = -2;
constexpr int kNotItsFormat = -3;  // read whole, but not a file of the kind the reader takes

// What every read, write, load and save of a file returns: true when something
// went wrong, so `if (problem)` reads as it says; FileProblemText words it.
struct [[nodiscard]] FileProblem {
    int code = 0;  // 0, an errno value or one of the kinds above

    constexpr FileProblem() = default;
    constexpr FileProblem(int why) : code(why) {}  // NOLINT(google-explicit-constructor): errno values
    FileProblem(bool) = delete;                    // true is no reason
    constexpr explicit operator bool() const { return code != 0; }
    friend constexpr bool operator==(FileProblem, FileProblem) = default;
};

// Reads the whole regular file of at most `cap` bytes. Returns no problem, or
// why it failed; a FIFO, a device or a folder fails at once without being read. A
// bare name is resolved against the current directory at the moment of the call.
FileProblem ReadWholeFile(const std::string& path, std::string& bytes, std::size_t cap);

// Replaces the file with `bytes` so that a failure never destroys what was
// there: the new bytes are written and flushed to disk in a file of their own
// in the same folder, which then takes the old file's place in one step, and
// the folder is flushed. Saves of one file by several processes at once each
// use a name of their own; a copy that a killed save left is removed by a
// later save of the file. A symbolic link is followed, so its target is
// rewritten; the target's permission bits are kept; a file the user may not
// write, or that is not a regular file, is refused. Returns no problem or why it
// failed, with the old file untouched and no temporary file left behind.
// Where no new file can take an existing file's place (a folder the user may
// not write, another user's file in a sticky folder), the file is written in
// place instead, keeping its owner: room is taken first, so a full disk leaves
// it whole, but a failure after that leaves it partly written and is reported.
FileProblem WriteFileAtomically(const std::string& path, std::string_view bytes);

// The reason as words for a message ("Permission denied", "not a regular file").
std::string FileProblemText(FileProblem problem);

// The 64-bit FNV-1a hash of the bytes: file names and contents told apart cheaply, not securely.
std::uint64_t Fnv1a(std::string_view bytes);

// "'FILE' was not saved: WHY", the line every front end shows for a file left unsaved.
std::string NotSavedText(const std::string& path, const std::string& why);

}  // namespace vorbex
