#include "tables/filestore.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorbex {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path finally names, through any chain of symbolic links, also
// when the last link points at a file that does not exist yet.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return errno;
        const std::string next(link, static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// The one name the new file of `target` has for a moment before it takes the
// target's place: short whatever the target's name is, and the same at every
// save, so that a save killed in that moment leaves at most this one complete
// copy, which the next save of the file removes.
std::string TemporaryName(const std::string& folder, const std::string& target) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the file's own name
    for (const char c : std::string_view(target).substr(target.rfind('/') + 1)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/.vorbex-%016llx", static_cast<unsigned long long>(hash));
    return folder + name;
}

// The old file's owner and group where the system lets us give them (always
// as root, the group where we belong to it), before the mode, which a change
// of owner may clear bits of.
void KeepOwner(int fd, const struct stat* old) {
    if (!old) return;
    if (::fchown(fd, old->st_uid, old->st_gid) == 0) return;
    // Otherwise the file stays ours, with our group if theirs is not one of ours.
    if (::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) return;
}

// The bytes in an unnamed file of the folder, flushed; -1 where the file
// system has no unnamed files.
int UnnamedFile(const std::string& folder, mode_t mode, const struct stat* old, std::string_view bytes, int& problem) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) problem = errno;
        return -1;
    }
    KeepOwner(fd, old);
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        problem = errno ? errno : EIO;
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)folder, (void)mode, (void)old, (void)bytes, (void)problem;
    return -1;
#endif
}

// Gives the unnamed file the target's name: linked straight to it when there
// is no file yet, else linked under the temporary name and renamed over it.
int LinkIntoPlace(int fd, const std::string& folder, const std::string& target, bool exists) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (!exists) return ::linkat(AT_FDCWD, self, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    const std::string temporary = TemporaryName(folder, target);
    // What an earlier save left there is a copy nobody needs.
    ::unlink(temporary.c_str());
    if (::linkat(AT_FDCWD, self, AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    if (::rename(temporary.c_str(), target.c_str()) == 0) return 0;
    const int problem = errno;
    ::unlink(temporary.c_str());
    return problem;
}

// Where the system has no unnamed files: a named temporary file, renamed over the target.
int NamedTemporary(const std::string& folder, const std::string& target, mode_t mode, const struct stat* old,
                   std::string_view bytes) {
    std::string temporary = folder + "/.vorbex-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int problem = 0;
    KeepOwner(fd, old);
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) problem = errno ? errno : EIO;
    if (::close(fd) != 0 && !problem) problem = errno;
    if (!problem && ::rename(temporary.c_str(), target.c_str()) != 0) problem = errno;
    if (problem) ::unlink(temporary.c_str());
    return problem;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, std::size_t cap) {
    bytes.clear();
    // Non-blocking, so a FIFO without a writer cannot stop the program here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    int problem = 0;
    if (::fstat(fd, &info) != 0)
        problem = errno;
    else if (!S_ISREG(info.st_mode))
        problem = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    else if (static_cast<std::uint64_t>(info.st_size) > cap)
        problem = kFileTooLarge;
    if (problem) {
        ::close(fd);
        return problem;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = errno;
        if (n <= 0) break;
        // A file that grows while it is read is still held to the cap.
        if (bytes.size() + static_cast<std::size_t>(n) > cap) {
            problem = kFileTooLarge;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (problem) bytes.clear();
    return problem;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string target;
    if (const int problem = FollowLinks(path, target)) return problem;
    const std::string folder = FolderOf(target);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    mode_t mode = 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : kNotRegularFile;
        // Writing in place would be refused, so replacing it is too.
        if (::access(target.c_str(), W_OK) != 0) return errno;
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int problem = 0;
    const struct stat* owner = exists ? &old : nullptr;
    const int fd = UnnamedFile(folder, mode, owner, bytes, problem);
    if (problem) return problem;
    if (fd >= 0) {
        problem = LinkIntoPlace(fd, folder, target, exists);
        ::close(fd);
        // Without /proc the unnamed file cannot be linked; a named one still can.
        if (problem == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
            problem = NamedTemporary(folder, target, mode, owner, bytes);
        }
    } else {
        problem = NamedTemporary(folder, target, mode, owner, bytes);
    }
    if (problem) return problem;
    // The new name is only safe on disk once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    if (::fsync(dir) != 0 && errno != EINVAL) problem = errno;
    ::close(dir);
    return problem;
}

std::string FileProblemText(int problem) {
    switch (problem) {
        case 0: return "no problem";
        case kNotRegularFile: return "not a regular file";
        case kFileTooLarge: return "file too large";
        default: return std::strerror(problem);
    }
}

std::string NotSavedText(const std::string& path, const std::string& why) {
    return "'" + path + "' was not saved: " + why;
}

}  // namespace vorbex
