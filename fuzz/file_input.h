// The fuzz input as a file on disk, for the readers that take a path, and the
// size caps of those readers, which -max_len keeps the inputs far below.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vorbex::fuzzing {

// `check` on a well-formed file padded with spaces to exactly the cap and to
// one byte more; run once at start, as padding every input would cost each run
// milliseconds.
template <typename Check>
void CheckAtTheCap(std::string_view file, std::size_t cap, Check check) {
    for (const std::size_t length : {cap, cap + 1}) {
        std::string bytes(file);
        bytes.resize(length, ' ');
        check(bytes);
    }
}

// A file in memory that holds `bytes`, named by a path any open() takes.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace vorbex::fuzzing
