// The file store: what reading accepts, and that a save follows links, keeps
// the mode, and on a refusal, a full disk or a kill leaves the old file whole
// and nothing else behind.
#include "base/filestore.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "support/child_process.h"
#include "support/folder_fixture.h"

namespace vorbex::testing {
namespace {

using Names = std::vector<std::string>;

// Set-up and checks use plain system calls, never the code under test.
void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::fchmod(fd, mode), 0);
    ::close(fd);
}

// Only for regular files: opening a FIFO this way would wait for a writer.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : static_cast<mode_t>(-1);
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string LinkText(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

// Every entry under `dir`, subfolders included, as sorted relative paths.
// Links are listed, never followed, so a link loop or a dangling link shows as itself.
void AddTree(const std::filesystem::path& dir, const std::string& prefix, Names& names) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = prefix + entry.path().filename().string();
        names.push_back(name);
        if (entry.symlink_status().type() == std::filesystem::file_type::directory) {
            AddTree(entry.path(), name + "/", names);
        }
    }
}
Names Tree(const std::string& dir) {
    Names names;
    AddTree(dir, "", names);
    std::sort(names.begin(), names.end());
    return names;
}

class FileStoreTest : public FolderTest {};

TEST_F(FileStoreTest, ReadingAcceptsOnlyRegularFilesAndFailsAtOnceOtherwise) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    struct Case {
        const char* path;
        int problem;
    };
    const Case cases[] = {
        {"pipe", kNotRegularFile},       // no writer: a blocking open or read would hang here
        {"/dev/zero", kNotRegularFile},  // endless: reading it would never stop
        {"folder", EISDIR},
        {"missing", ENOENT},
    };
    // A hang kills the program instead of stopping the whole run.
    ::alarm(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "stale";
        EXPECT_EQ(ReadWholeFile(c.path, bytes, 1000), c.problem);
        EXPECT_EQ(bytes, "");
    }
    ::alarm(0);
}

TEST_F(FileStoreTest, ReadingTakesAFileUpToTheCapWholeAndRefusesOneByteMore) {
    constexpr std::size_t kCap = 1000;
    struct Case {
        std::size_t size;
        int problem;
    };
    for (const Case& c : {Case{0, 0}, Case{kCap - 1, 0}, Case{kCap, 0}, Case{kCap + 1, kFileTooLarge}}) {
        SCOPED_TRACE(c.size);
        // Varied bytes, so a short or shifted read shows.
        std::string written(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i) written[i] = static_cast<char>(i * 7 + 1);
        Put("data", written);
        std::string bytes = "stale";
        EXPECT_EQ(ReadWholeFile("data", bytes, kCap), c.problem);
        EXPECT_EQ(bytes, c.problem == 0 ? written : "");
    }
}

// A problem is true when something went wrong; it takes no bool and gives none
// unasked, so `failed == true` or `bool ok = Load(...)` cannot read it backwards.
static_assert(!std::is_constructible_v<FileProblem, bool>);
static_assert(!std::is_convertible_v<FileProblem, bool>);
static_assert(!std::is_convertible_v<FileProblem, int>);

TEST_F(FileStoreTest, AProblemIsTrueWhenSomethingWentWrong) {
    EXPECT_FALSE(FileProblem{});
    EXPECT_FALSE(FileProblem{0});
    for (const int code : {EACCES, ENOENT, kNotRegularFile, kFileTooLarge, kNotItsFormat}) {
        EXPECT_TRUE(FileProblem{code}) << code;
        EXPECT_EQ(FileProblem{code}, code);
    }
    std::string bytes;
    EXPECT_EQ(ReadWholeFile("missing", bytes, 10), ENOENT);
    EXPECT_FALSE(WriteFileAtomically("written", "bytes"));
    EXPECT_FALSE(ReadWholeFile("written", bytes, 10));
    EXPECT_EQ(bytes, "bytes");
}

TEST_F(FileStoreTest, ProblemsReadAsWords) {
    EXPECT_EQ(FileProblemText(0), "no problem");
    EXPECT_EQ(FileProblemText(kNotRegularFile), "not a regular file");
    EXPECT_EQ(FileProblemText(kFileTooLarge), "file too large");
    EXPECT_EQ(FileProblemText(kNotItsFormat), "not in its format");
    for (const int problem : {EACCES, ENOSPC, ENOENT}) EXPECT_EQ(FileProblemText(problem), std::strerror(problem));
    EXPECT_EQ(NotSavedText("a.clc", "Permission denied"), "'a.clc' was not saved: Permission denied");
}

TEST_F(FileStoreTest, SavingThroughALinkRewritesTheTargetAndKeepsTheLink) {
    struct Link {
        std::string name, points_to;
    };
    struct Case {
        const char* what;
        std::vector<Link> links;  // made in this order
        std::string save_as, target;
        bool target_exists;
        Names tree;
    };
    const std::string absolute = (folder / "real").string();
    const Case cases[] = {
        // Relative to the link's own folder, not to the current one.
        {"relative", {{"sub/link", "../real"}}, "sub/link", "real", true, {"real", "sub", "sub/link"}},
        {"absolute", {{"link", absolute}}, "link", "real", true, {"link", "real", "sub"}},
        {"chain of two",
         {{"second", "real"}, {"first", "second"}},
         "first",
         "real",
         true,
         {"first", "real", "second", "sub"}},
        {"dangling", {{"sub/link", "../real"}}, "sub/link", "real", false, {"real", "sub", "sub/link"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("sub");
        std::filesystem::remove("real");
        ASSERT_EQ(::mkdir("sub", 0700), 0);
        if (c.target_exists) Put(c.target, "old bytes");
        for (const Link& link : c.links) ASSERT_EQ(::symlink(link.points_to.c_str(), link.name.c_str()), 0);

        EXPECT_EQ(WriteFileAtomically(c.save_as, "new bytes"), 0);
        EXPECT_FALSE(IsLink(c.target));
        EXPECT_EQ(Contents(c.target), "new bytes");
        for (const Link& link : c.links) {
            EXPECT_TRUE(IsLink(link.name)) << link.name;
            EXPECT_EQ(LinkText(link.name), link.points_to) << link.name;
        }
        EXPECT_EQ(Tree("."), c.tree);
        for (const Link& link : c.links) std::filesystem::remove(link.name);
    }
}

TEST_F(FileStoreTest, SavingRefusesWhatIsNotARegularFileAndLeavesNothingBehind) {
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    ASSERT_EQ(::symlink("pipe", "to-pipe"), 0);
    ASSERT_EQ(::symlink("folder", "to-folder"), 0);
    ASSERT_EQ(::symlink("loop", "loop"), 0);
    const Names before = Tree(".");
    struct Case {
        const char* path;
        int problem;
    };
    const Case cases[] = {
        {"folder", EISDIR},           {"to-folder", EISDIR}, {"pipe", kNotRegularFile},
        {"to-pipe", kNotRegularFile}, {"loop", ELOOP},       {"no-folder/data", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteFileAtomically(c.path, "bytes"), c.problem);
        EXPECT_EQ(Tree("."), before);
    }
    struct stat info {};
    ASSERT_EQ(::lstat("pipe", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(FileStoreTest, SavingKeepsTheModeOfAFileAndGivesANewOneTheUmask) {
    // A umask that would give a different mode, so a kept mode cannot be a coincidence.
    const mode_t previous_mask = ::umask(022);
    for (const mode_t mode : {0600, 0640, 0705}) {
        SCOPED_TRACE(mode);
        Put("data", "old bytes", mode);
        EXPECT_EQ(WriteFileAtomically("data", "new bytes"), 0);
        EXPECT_EQ(Contents("data"), "new bytes");
        EXPECT_EQ(ModeOf("data"), mode);
    }
    for (const mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove("new");
        ::umask(mask);
        EXPECT_EQ(WriteFileAtomically("new", "bytes"), 0);
        EXPECT_EQ(ModeOf("new"), 0666 & ~mask);
    }
    ::umask(previous_mask);
    EXPECT_EQ(Tree("."), (Names{"data", "new"}));
}

// Saved by root, another user's file stays that user's.
TEST_F(FileStoreTest, SavingKeepsTheOwnerWhereTheSystemAllows) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Put("theirs", "old", 0640);
    ASSERT_EQ(::chown("theirs", 65534, 65534), 0) << std::strerror(errno);
    ASSERT_EQ(WriteFileAtomically("theirs", "new"), 0);
    struct stat info {};
    ASSERT_EQ(::stat("theirs", &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents("theirs"), "new");
}

constexpr uid_t kNobody = 65534;

// What a child process found as the unprivileged user nobody, sent back through a pipe.
struct NobodyReport {
    int dropped = 0;    // 0 or why the user could not be changed
    int found[8] = {};  // what the child's steps returned
    bool sent = false;  // false when the child died or sent nothing whole
};

// Runs `steps` in a child process as nobody, since root may write anything.
NobodyReport AsNobody(const std::function<void(int* found)>& steps) {
    NobodyReport report;
    int channel[2];
    if (::pipe(channel) != 0) return report;
    const pid_t pid = ::fork();
    if (pid < 0) return report;
    if (pid == 0) {
        ::close(channel[0]);
        NobodyReport child;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                                 ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            child.dropped = errno;
        }
        if (child.dropped == 0 && ::geteuid() != kNobody) child.dropped = EPERM;
        if (child.dropped == 0) steps(child.found);
        child.sent = true;
        const bool sent = ::write(channel[1], &child, sizeof child) == static_cast<ssize_t>(sizeof child);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    NobodyReport got;
    const bool whole = ::read(channel[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
    ::close(channel[0]);
    int status = 0;
    const bool reaped = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (whole && reaped) report = got;
    return report;
}

// A folder the user nobody can reach, unlike the test's own private one; removed with all it holds.
struct ReachableFolder {
    explicit ReachableFolder(mode_t mode) {
        std::string pattern = "/tmp/vorbex-shared-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        if (::chmod(path.c_str(), mode) != 0) path.clear();
    }
    ~ReachableFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

struct Owner {
    uid_t uid;
    gid_t gid;
};
Owner OwnerOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
    return {info.st_uid, info.st_gid};
}

TEST_F(FileStoreTest, AFileTheUserMayNotWriteIsRefusedAndLeftUntouched) {
    const ReachableFolder open(0777);
    ASSERT_FALSE(open.path.empty());
    const std::string locked = open.path + "/locked";
    Put(locked, "old bytes", 0444);

    const NobodyReport report = AsNobody([&](int* found) {
        const int r = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
        found[0] = r < 0 ? errno : 0;
        if (r >= 0) ::close(r);
        const int w = ::open(locked.c_str(), O_WRONLY | O_CLOEXEC);
        found[1] = w < 0 ? errno : 0;
        if (w >= 0) ::close(w);
        found[2] = WriteFileAtomically(locked, "new bytes").code;
    });
    ASSERT_TRUE(report.sent);
    if (report.dropped != 0) GTEST_SKIP() << "cannot become an unprivileged user: " << std::strerror(report.dropped);
    // The refusal must come from the file's mode, not from an unreachable folder or a privileged user.
    ASSERT_EQ(report.found[0], 0) << std::strerror(report.found[0]);
    ASSERT_EQ(report.found[1], EACCES) << "the user may write a mode-0444 file";
    EXPECT_EQ(report.found[2], EACCES) << FileProblemText(report.found[2]);
    EXPECT_EQ(Contents(locked), "old bytes");
    EXPECT_EQ(ModeOf(locked), 0444u);
    EXPECT_EQ(Tree(open.path), Names{"locked"});
}

// Where the user may write the file but no new file can take its place, the
// file itself is written, and keeps its owner and mode.
TEST_F(FileStoreTest, AWritableFileInAFolderWhereNoNewFileCanTakeItsPlaceIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's folder and file";
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t file_owner;
        mode_t file_mode;
        int replacing;  // what putting a new file in its place meets
    };
    const Case cases[] = {
        {"nobody's file in root's folder of mode 755", 0755, kNobody, 0640, EACCES},
        {"root's mode-666 file in a sticky folder of mode 1777", 01777, 0, 0666, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReachableFolder shared(c.folder_mode);
        ASSERT_FALSE(shared.path.empty());
        const std::string file = shared.path + "/w.clc", probe = shared.path + "/probe";
        Put(file, "the old text, longer than the last new one", c.file_mode);
        ASSERT_EQ(::chown(file.c_str(), c.file_owner, c.file_owner), 0) << std::strerror(errno);
        const std::string longer = "the first new text, longer than the old one by some bytes", shorter = "short";

        const NobodyReport report = AsNobody([&](int* found) {
            // The fault itself: no new file can be made here, or none can replace this one.
            const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            found[0] = made < 0 ? errno : (::rename(probe.c_str(), file.c_str()) == 0 ? 0 : errno);
            if (made >= 0) ::close(made), ::unlink(probe.c_str());
            found[1] = WriteFileAtomically(file, longer).code;
            std::string back;
            found[2] = ReadWholeFile(file, back, 1000) == 0 && back == longer;
            found[3] = WriteFileAtomically(file, shorter).code;
        });
        ASSERT_TRUE(report.sent);
        if (report.dropped != 0)
            GTEST_SKIP() << "cannot become an unprivileged user: " << std::strerror(report.dropped);
        ASSERT_EQ(report.found[0], c.replacing) << FileProblemText(report.found[0]);
        EXPECT_EQ(report.found[1], 0) << FileProblemText(report.found[1]);
        EXPECT_TRUE(report.found[2]) << "the longer text did not read back whole";
        EXPECT_EQ(report.found[3], 0) << FileProblemText(report.found[3]);
        EXPECT_EQ(Contents(file), shorter);
        EXPECT_EQ(OwnerOf(file).uid, c.file_owner);
        EXPECT_EQ(OwnerOf(file).gid, c.file_owner);
        EXPECT_EQ(ModeOf(file), c.file_mode);
        EXPECT_EQ(Tree(shared.path), Names{"w.clc"});
    }
}

// Written in place, a file first gets room for the whole text, so a full disk
// or a size limit fails the save before a byte of the old text is changed.
TEST_F(FileStoreTest, AFileWrittenInPlaceIsLeftWholeWhenTheDiskIsFullOrTheSizeLimited) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's folder and file";
    const ReachableFolder shared(0755);
    ASSERT_FALSE(shared.path.empty());
    if (::mount("tmpfs", shared.path.c_str(), "tmpfs", 0, "size=64k,mode=755") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    struct Unmount {
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
        std::string dir;
    } unmount{shared.path};
    const std::string file = shared.path + "/w.clc";
    const std::string old = "old bytes";
    Put(file, old);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    const std::string too_big(256 << 10, 'x'), fits(32 << 10, 'y');

    const NobodyReport report = AsNobody([&](int* found) {
        found[0] = WriteFileAtomically(file, too_big).code;
        // Writes past 16 KB fail instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 << 10, 16 << 10};
        found[1] = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? WriteFileAtomically(file, fits).code : errno;
    });
    ASSERT_TRUE(report.sent);
    if (report.dropped != 0) GTEST_SKIP() << "cannot become an unprivileged user: " << std::strerror(report.dropped);
    EXPECT_EQ(report.found[0], ENOSPC) << FileProblemText(report.found[0]);
    EXPECT_EQ(report.found[1], EFBIG) << FileProblemText(report.found[1]);
    EXPECT_EQ(Contents(file), old);
    EXPECT_EQ(Tree(shared.path), Names{"w.clc"});
    // The failed saves gave their room back: one that fits is written.
    const NobodyReport again = AsNobody([&](int* found) { found[0] = WriteFileAtomically(file, fits).code; });
    ASSERT_TRUE(again.sent);
    EXPECT_EQ(again.found[0], 0) << FileProblemText(again.found[0]);
    EXPECT_TRUE(Contents(file) == fits) << Contents(file).size() << " bytes";
    EXPECT_EQ(OwnerOf(file).uid, kNobody);
}

TEST_F(FileStoreTest, TheLongestNamesSaveAndReadBack) {
    for (const std::size_t length : {254u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        // First a new file, then a replacement, which goes through a temporary name.
        for (const std::string bytes : {"first", "second"}) {
            EXPECT_EQ(WriteFileAtomically(name, bytes), 0);
            std::string back;
            EXPECT_EQ(ReadWholeFile(name, back, 1000), 0);
            EXPECT_EQ(back, bytes);
        }
        EXPECT_EQ(Tree("."), Names{name});
        std::filesystem::remove(name);
    }
}

TEST_F(FileStoreTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    ASSERT_EQ(::mkdir("disk", 0700), 0);
    if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    // Unmounted however the test ends, so the folder can be removed.
    struct Unmount {
        ~Unmount() { ::umount2((dir + "/disk").c_str(), MNT_DETACH); }
        std::string dir;
    } unmount{folder.string()};

    Put("disk/data", "old bytes");
    const std::string too_big(256 << 10, 'x');
    struct Case {
        const char* path;
        Names tree;
    };
    for (const Case& c : {Case{"disk/data", {"data"}}, Case{"disk/new", {"data"}}}) {
        SCOPED_TRACE(c.path);
        const int problem = WriteFileAtomically(c.path, too_big).code;
        EXPECT_TRUE(problem == ENOSPC || problem == EFBIG) << problem << ": " << FileProblemText(problem);
        EXPECT_EQ(Contents("disk/data"), "old bytes");
        EXPECT_EQ(Tree("disk"), c.tree);
    }
    // The failed attempts gave their space back: a save that fits still succeeds.
    const std::string fits(32 << 10, 'y');
    EXPECT_EQ(WriteFileAtomically("disk/data", fits), 0);
    EXPECT_EQ(Contents("disk/data"), fits);
    EXPECT_EQ(Tree("disk"), Names{"data"});
}

// Processes that each save one text to one file many times, all beginning at
// the same moment, and what they report.
class Writers {
public:
    // When `as_nobody`, each becomes the user nobody first.
    bool Start(const std::string& path, const std::vector<std::string>& texts, int saves, bool as_nobody) {
        int start[2];
        if (::pipe(start) != 0) return false;
        for (const std::string& text : texts) {
            int report[2];
            if (::pipe(report) != 0) break;
            const pid_t pid = ::fork();
            if (pid < 0) break;
            if (pid == 0) {
                ::close(start[1]);
                ::close(report[0]);
                int failed[2] = {0, 0};  // how many saves failed, and why the first did
                if (as_nobody && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                                  ::setresuid(kNobody, kNobody, kNobody) != 0)) {
                    failed[0] = saves;
                    failed[1] = errno;
                }
                // Waits until the parent closes its end, so that all begin at once.
                char go;
                while (::read(start[0], &go, 1) < 0 && errno == EINTR) {}
                for (int i = 0; i < saves && failed[0] < saves; ++i) {
                    const int problem = WriteFileAtomically(path, text).code;
                    if (problem != 0 && failed[0]++ == 0) failed[1] = problem;
                }
                ::_exit(::write(report[1], failed, sizeof failed) == static_cast<ssize_t>(sizeof failed) ? 0 : 1);
            }
            ::close(report[1]);
            writers_.push_back({pid, report[0]});
        }
        ::close(start[0]);
        ::close(start[1]);
        return writers_.size() == texts.size();
    }

    // Reaps the writers that ended; true while any runs.
    bool Running() {
        bool running = false;
        for (Writer& writer : writers_) {
            if (writer.pid > 0 && ::waitpid(writer.pid, &writer.status, WNOHANG) == writer.pid) writer.pid = 0;
            running = running || writer.pid > 0;
        }
        return running;
    }

    // What went wrong in each writer that did not save every time.
    Names Failures() {
        while (Running()) ::usleep(1000);
        Names failures;
        for (std::size_t i = 0; i < writers_.size(); ++i) {
            int failed[2] = {-1, 0};
            const bool got = ::read(writers_[i].report, failed, sizeof failed) == static_cast<ssize_t>(sizeof failed);
            const std::string who = "writer " + std::to_string(i) + ": ";
            if (!got || !WIFEXITED(writers_[i].status) || WEXITSTATUS(writers_[i].status) != 0) {
                failures.push_back(who + "ended with status " + std::to_string(writers_[i].status));
            } else if (failed[0] != 0) {
                failures.push_back(who + std::to_string(failed[0]) + " saves failed, the first with " +
                                   FileProblemText(failed[1]));
            }
        }
        return failures;
    }

    ~Writers() {
        for (const Writer& writer : writers_) {
            if (writer.pid > 0) ::kill(writer.pid, SIGKILL), ::waitpid(writer.pid, nullptr, 0);
            ::close(writer.report);
        }
    }

private:
    struct Writer {
        pid_t pid;       // 0 once reaped
        int report;      // the read end of its pipe
        int status = 0;  // as waitpid gave it
    };
    std::vector<Writer> writers_;
};

// Processes that save one file at the same moment never meet each other's
// copies: every save succeeds, and the file is always one writer's whole text.
TEST_F(FileStoreTest, ProcessesSavingOneFileAtOnceAllSucceedAndTheFileIsAlwaysOneWholeText) {
    const std::string initial = "initial";
    const std::vector<std::string> texts = {std::string(20000, 'a'), std::string(30000, 'b'), std::string(100, 'c')};
    Put("data", initial);
    Writers writers;
    ASSERT_TRUE(writers.Start("data", texts, 1000, false));
    // Reads all the while, so a moment without the file or with a mix would show.
    Names seen_wrong;
    int reads = 0;
    while (writers.Running()) {
        const std::string now = Contents("data");
        ++reads;
        if (now != initial && std::find(texts.begin(), texts.end(), now) == texts.end() && seen_wrong.size() < 5) {
            seen_wrong.push_back(std::to_string(now.size()) + " bytes starting " + now.substr(0, 8));
        }
    }
    EXPECT_EQ(writers.Failures(), Names{});
    EXPECT_EQ(seen_wrong, Names{}) << "in " << reads << " reads";
    EXPECT_NE(std::find(texts.begin(), texts.end(), Contents("data")), texts.end());
    EXPECT_EQ(Tree("."), Names{"data"});
}

// Saves in place at the same moment take turns under the file's lock, so a
// reader that takes the lock too always finds one whole text, never the start
// of one and the end of another.
TEST_F(FileStoreTest, ProcessesSavingOneFileInPlaceAtOnceTakeTurns) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's folder and file";
    const NobodyReport can = AsNobody([](int*) {});
    ASSERT_TRUE(can.sent);
    if (can.dropped != 0) GTEST_SKIP() << "cannot become an unprivileged user: " << std::strerror(can.dropped);
    const ReachableFolder shared(0755);
    ASSERT_FALSE(shared.path.empty());
    const std::string file = shared.path + "/w.clc", initial = "initial";
    Put(file, initial);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    const std::vector<std::string> texts = {std::string(20000, 'a'), std::string(30000, 'b'), std::string(100, 'c')};
    Writers writers;
    ASSERT_TRUE(writers.Start(file, texts, 100, true));
    Names seen_wrong;
    int reads = 0;
    while (writers.Running()) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0) << std::strerror(errno);
        std::string now(40000, '\0');
        const ssize_t n = ::pread(fd, now.data(), now.size(), 0);
        ::close(fd);
        now.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        ++reads;
        if (now != initial && std::find(texts.begin(), texts.end(), now) == texts.end() && seen_wrong.size() < 5) {
            seen_wrong.push_back(std::to_string(now.size()) + " bytes starting " + now.substr(0, 8));
        }
    }
    EXPECT_EQ(writers.Failures(), Names{});
    EXPECT_EQ(seen_wrong, Names{}) << "in " << reads << " reads";
    EXPECT_NE(std::find(texts.begin(), texts.end(), Contents(file)), texts.end());
    EXPECT_EQ(OwnerOf(file).uid, kNobody);
    EXPECT_EQ(Tree(shared.path), Names{"w.clc"});
}

// No rename can replace a file with an unnamed one, so for the instant between
// naming the new file and renaming it over the old one a kill leaves that name
// behind: one complete copy at most per killed process, which the next save
// of the same file removes.
TEST_F(FileStoreTest, AKilledSaveLeavesTheOldOrTheNewFileAndAtMostOneCopyThatTheNextSaveRemoves) {
    const std::string initial = "initial", a(20000, 'a'), b(30000, 'b');
    Put("data", initial);
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<useconds_t> pause(0, 3000);
    int saved = 0;
    int cleared = 0;  // rounds whose child put a text in place, after looking for copies
    std::string before = initial;
    Names earlier;  // the copies the children of the earlier rounds left
    Names wrong;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) {
                if (WriteFileAtomically("data", a) != 0 || WriteFileAtomically("data", b) != 0) ::_exit(1);
            }
        }
        ::usleep(pause(random));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Exited rather than killed: a save failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const std::string now = Contents("data");
        ASSERT_TRUE(now == initial || now == a || now == b) << now.size() << " bytes, starting " << now.substr(0, 16);
        if (now != initial) ++saved;
        const std::string id = "-" + std::to_string(pid) + "-";
        Names mine, others;
        for (const std::string& name : Tree(".")) {
            if (name == "data") continue;
            const std::string copy = Contents(name);
            if (!name.starts_with(".vorbex-") || (copy != a && copy != b)) wrong.push_back(name);
            (name.find(id) != std::string::npos ? mine : others).push_back(name);
        }
        EXPECT_LE(mine.size(), 1u) << "one process left more than one copy";
        if (now != before) {
            // Every earlier child was gone when this one looked.
            ++cleared;
            EXPECT_EQ(others, Names{});
        } else {
            for (const std::string& name : others) {
                EXPECT_NE(std::find(earlier.begin(), earlier.end(), name), earlier.end()) << name;
            }
        }
        // Left in place on purpose: a later round's save must clear them.
        earlier = Tree(".");
        before = now;
    }
    EXPECT_EQ(wrong, Names{});
    // Otherwise no kill ever met a save, and the loop proved nothing.
    EXPECT_GT(saved, 0);
    EXPECT_GT(cleared, 0);
    ASSERT_EQ(WriteFileAtomically("data", a), 0);
    EXPECT_EQ(Tree("."), Names{"data"});
}

// The name a save of `file` gives its copy in the process `pid`, with a made-up
// random part; without a process, the one name per file of earlier versions.
std::string CopyNameOf(const std::string& file, long long pid) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the file's name
    for (const char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, ".vorbex-%016llx", static_cast<unsigned long long>(hash));
    return pid == 0 ? prefix : prefix + ("-" + std::to_string(pid) + "-0123456789abcdef");
}

// A copy of a process that still runs may be on its way into place, so a save
// leaves it; the copies of the file whose processes are gone go, nothing else.
TEST_F(FileStoreTest, ASaveRemovesTheCopiesOfItsFileThatGoneProcessesLeftAndNothingElse) {
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    testing::Child alive;
    alive.pid = ::fork();
    ASSERT_GE(alive.pid, 0);
    if (alive.pid == 0) {
        ::close(hold[1]);
        char byte;
        while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {}
        ::_exit(0);
    }
    ::close(hold[0]);
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    const std::string alive_copy = CopyNameOf("data", alive.pid);
    struct Copy {
        std::string name;
        bool kept;
    };
    const Copy copies[] = {
        {CopyNameOf("data", gone), false},
        {CopyNameOf("data", ::getpid()), false},  // an earlier process's with this one's id
        {CopyNameOf("data", 0), false},
        {alive_copy, true},
        {CopyNameOf("other", gone), true},
        {CopyNameOf("data", 0) + ".txt", true},
        {CopyNameOf("data", 0) + "-" + std::to_string(gone) + "-notacopy", true},
    };
    Put("data", "old");
    Names kept{"data"};
    for (const Copy& copy : copies) {
        Put(copy.name, "copy");
        if (copy.kept) kept.push_back(copy.name);
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(WriteFileAtomically("data", "new"), 0);
    EXPECT_EQ(Contents("data"), "new");
    EXPECT_EQ(Tree("."), kept);

    // Once its process has ended, the last copy of the file goes too.
    ::close(hold[1]);
    EXPECT_EQ(testing::ExitStatusOf(alive), 0);
    ASSERT_EQ(WriteFileAtomically("data", "newer"), 0);
    kept.erase(std::find(kept.begin(), kept.end(), alive_copy));
    EXPECT_EQ(Tree("."), kept);
}

}  // namespace
}  // namespace vorbex::testing
