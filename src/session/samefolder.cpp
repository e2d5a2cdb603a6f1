#include "session/samefolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace vorbex {

bool FolderClaim::Take(const std::string& folder) {
    Release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    // Locks of the open file, not of the process: two claims in one process
    // see each other too, and a child never inherits one.
    struct flock shared {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &shared) != 0) {
        Release();
        return false;
    }
    // A write lock would conflict with any other claim's read lock.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void FolderClaim::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vorbex
