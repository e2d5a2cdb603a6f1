#include "base/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorbex {

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

namespace {

// 0, or why not all of `bytes` went out.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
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

// A new copy of `target` has, for the moment before it takes the target's
// place, a hidden name of its own: `.vorbex-<hash of the file's name>`, then
// the saving process's id and a random part. No two saves share a name, so
// none can move or remove another's copy; a process saves one file at a time,
// so a kill leaves at most one copy per process; and the id tells a later
// save whether the process that left a copy is gone.
std::string CopyPrefix(const std::string& target) {
    const std::uint64_t hash = Fnv1a(std::string_view(target).substr(target.rfind('/') + 1));
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, ".vorbex-%016llx", static_cast<unsigned long long>(hash));
    return prefix;
}

std::uint64_t RandomPart() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
    // Without the system's randomness, a count and the clock still differ from save to save.
    static std::uint64_t count = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (++count * 0x9e3779b97f4a7c15ull) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
           static_cast<std::uint64_t>(now.tv_nsec);
}

std::string CopyName(const std::string& folder, const std::string& target) {
    char tail[48];
    std::snprintf(tail, sizeof tail, "-%lld-%016llx", static_cast<long long>(::getpid()),
                  static_cast<unsigned long long>(RandomPart()));
    return folder + "/" + CopyPrefix(target) + tail;
}

// Whether a name that starts with the file's copy prefix, of which `rest` is
// what follows, was left by a process that no longer runs.
bool LeftByAGoneProcess(std::string_view rest) {
    // The one name per file of earlier versions, which name no process.
    if (rest.empty()) return true;
    long long pid = 0;
    if (rest.front() != '-') return false;
    const char* first = rest.data() + 1;
    const char* last = rest.data() + rest.size();
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end == first || pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    if (last - end != 17 || *end != '-' || !std::all_of(end + 1, last, [](char c) { return std::isxdigit(c); })) {
        return false;
    }
    // This process is saving no copy while it looks, so one under its id was
    // left by an earlier process that had the same id.
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the copies of `target` that killed processes left in its folder.
void RemoveLeftCopies(const std::string& folder, const std::string& target) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = CopyPrefix(target);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix) && LeftByAGoneProcess(name.substr(prefix.size()))) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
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

// 0, or why the new file could not be given the mode and the bytes, flushed.
int FillNewFile(int fd, mode_t mode, const struct stat* old, std::string_view bytes) {
    KeepOwner(fd, old);
    if (::fchmod(fd, mode) != 0) return errno;
    if (const int problem = WriteAll(fd, bytes)) return problem;
    return ::fsync(fd) == 0 ? 0 : errno;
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
    problem = FillNewFile(fd, mode, old, bytes);
    if (problem) {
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
// is no file yet, else linked under a copy name and renamed over it.
int LinkIntoPlace(int fd, const std::string& folder, const std::string& target, bool exists) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (!exists) {
        if (::linkat(AT_FDCWD, self, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        // Another save made the file meanwhile: it is replaced like any old one.
        if (errno != EEXIST) return errno;
    }
    int problem = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string copy = CopyName(folder, target);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, copy.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            problem = errno;
            if (problem == EEXIST) continue;
            return problem;
        }
        if (::rename(copy.c_str(), target.c_str()) == 0) return 0;
        problem = errno;
        ::unlink(copy.c_str());
        // Only a copy that vanished is worth another try: a save in another
        // process-id namespace, to which this process looks gone, removed it.
        if (problem != ENOENT) return problem;
    }
    return problem;
}

// Where the system has no unnamed files: a named copy, renamed over the target.
int NamedCopy(const std::string& folder, const std::string& target, mode_t mode, const struct stat* old,
              std::string_view bytes) {
    std::string copy;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        copy = CopyName(folder, target);
        fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int problem = FillNewFile(fd, mode, old, bytes);
    if (::close(fd) != 0 && !problem) problem = errno;
    if (!problem && ::rename(copy.c_str(), target.c_str()) != 0) problem = errno;
    if (problem) ::unlink(copy.c_str());
    return problem;
}

// A new file with the bytes takes the target's place, or nothing changes.
int Replace(const std::string& folder, const std::string& target, mode_t mode, const struct stat* old,
            std::string_view bytes) {
    int problem = 0;
    const int fd = UnnamedFile(folder, mode, old, bytes, problem);
    if (problem) return problem;
    if (fd < 0) return NamedCopy(folder, target, mode, old, bytes);
    problem = LinkIntoPlace(fd, folder, target, old != nullptr);
    ::close(fd);
    // Without /proc the unnamed file cannot be linked; a named one still can.
    if (problem == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        problem = NamedCopy(folder, target, mode, old, bytes);
    }
    return problem;
}

// Where no new file can be made beside the target (a folder the user may not
// write, another user's file in a sticky folder), the target itself is
// rewritten, so it keeps its owner, mode and links. Room for the bytes is
// taken first where the file system can promise it, so a full disk or a size
// limit fails before a byte changes; a failure after that is still reported.
int WriteInPlace(const std::string& target, std::string_view bytes) {
    const off_t size = static_cast<off_t>(bytes.size());
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur) {
        return EFBIG;
    }
    // Not blocking, and not through a link, in case the file was swapped for another kind meanwhile.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    int problem = 0;
    if (::fstat(fd, &info) != 0) {
        problem = errno;
    } else if (!S_ISREG(info.st_mode)) {
        problem = kNotRegularFile;
    } else {
        // Two saves in place at once would mix their bytes. Only saves hold
        // the lock, each for one write; a signal ends the wait.
        ::flock(fd, LOCK_EX);
        if (size > info.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS) {
            problem = errno;
        }
        if (!problem) problem = WriteAll(fd, bytes);
        if (!problem && ::ftruncate(fd, size) != 0) problem = errno;
        if (!problem && ::fsync(fd) != 0) problem = errno;
    }
    if (::close(fd) != 0 && !problem) problem = errno;
    return problem;
}

}  // namespace

FileProblem ReadWholeFile(const std::string& path, std::string& bytes, std::size_t cap) {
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

FileProblem WriteFileAtomically(const std::string& path, std::string_view bytes) {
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
    RemoveLeftCopies(folder, target);
    int problem = Replace(folder, target, mode, exists ? &old : nullptr, bytes);
    if (exists && (problem == EACCES || problem == EPERM)) return WriteInPlace(target, bytes);
    if (problem) return problem;
    // The new name is only safe on disk once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    if (::fsync(dir) != 0 && errno != EINVAL) problem = errno;
    ::close(dir);
    return problem;
}

std::string FileProblemText(FileProblem problem) {
    switch (problem.code) {
        case 0: return "no problem";
        case kNotRegularFile: return "not a regular file";
        case kFileTooLarge: return "file too large";
        case kNotItsFormat: return "not in its format";
        default: return std::strerror(problem.code);
    }
}

std::string NotSavedText(const std::string& path, const std::string& why) {
    return "'" + path + "' was not saved: " + why;
}

}  // namespace vorbex
