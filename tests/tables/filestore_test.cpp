// The file store: what reading accepts, and that a save follows links, keeps
// the mode, and on a refusal, a full disk or a kill leaves the old file whole
// and nothing else behind.
#include "tables/filestore.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

TEST_F(FileStoreTest, ProblemsReadAsWords) {
    EXPECT_EQ(FileProblemText(0), "no problem");
    EXPECT_EQ(FileProblemText(kNotRegularFile), "not a regular file");
    EXPECT_EQ(FileProblemText(kFileTooLarge), "file too large");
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

// What the unprivileged child saw, sent back through a pipe.
struct ChildReport {
    int dropped;   // 0 or why the user could not be changed
    int readable;  // 0 or why the file could not be opened for reading
    int writable;  // 0 or why it could not be opened for writing
    int saved;     // what WriteFileAtomically returned
};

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

TEST_F(FileStoreTest, AFileTheUserMayNotWriteIsRefusedAndLeftUntouched) {
    // Our own folder is 0700 under a temporary folder; the other user needs one it may reach and write.
    std::string pattern = "/tmp/vorbex-locked-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string open_folder = pattern;
    ASSERT_EQ(::chmod(open_folder.c_str(), 0777), 0);
    const std::string locked = open_folder + "/locked";
    Put(locked, "old bytes", 0444);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(channel[0]);
        ChildReport report{};
        // Root may write anything, so become nobody; another user already is unprivileged.
        if (::geteuid() == 0) {
            const gid_t none = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setresgid(none, none, none) != 0 ||
                ::setresuid(none, none, none) != 0) {
                report.dropped = errno;
            }
        }
        if (report.dropped == 0) {
            const int r = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
            report.readable = r < 0 ? errno : 0;
            if (r >= 0) ::close(r);
            const int w = ::open(locked.c_str(), O_WRONLY | O_CLOEXEC);
            report.writable = w < 0 ? errno : 0;
            if (w >= 0) ::close(w);
            report.saved = WriteFileAtomically(locked, "new bytes");
        }
        const bool sent = ::write(channel[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    ChildReport report{};
    const ssize_t got = ::read(channel[0], &report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const Names left = Tree(open_folder);
    const std::string contents = Contents(locked);
    const mode_t mode = ModeOf(locked);
    std::filesystem::remove_all(open_folder);

    ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));
    EXPECT_EQ(status, 0);
    if (report.dropped != 0) GTEST_SKIP() << "cannot become an unprivileged user: " << std::strerror(report.dropped);
    // The refusal must come from the file's mode, not from an unreachable folder or a privileged user.
    ASSERT_EQ(report.readable, 0) << std::strerror(report.readable);
    ASSERT_EQ(report.writable, EACCES) << "the user may write a mode-0444 file";
    EXPECT_EQ(report.saved, EACCES) << FileProblemText(report.saved);
    EXPECT_EQ(contents, "old bytes");
    EXPECT_EQ(mode, 0444u);
    EXPECT_EQ(left, Names{"locked"});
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
        const int problem = WriteFileAtomically(c.path, too_big);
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

// No rename can replace a file with an unnamed one, so for the instant between
// naming the new file and renaming it over the old one a kill leaves that name
// behind: always the one name, holding a complete new file, and gone again
// after the next save of the same file.
TEST_F(FileStoreTest, AKilledSaveLeavesTheOldOrTheNewFileAndAtMostItsOneCompleteCopy) {
    const std::string initial = "initial", a(20000, 'a'), b(30000, 'b');
    Put("data", initial);
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<useconds_t> pause(0, 3000);
    int saved = 0;
    Names strays;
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
        for (const std::string& name : Tree(".")) {
            if (name == "data") continue;
            const std::string copy = Contents(name);
            if (!name.starts_with(".vorbex-") || (copy != a && copy != b)) wrong.push_back(name);
            if (std::find(strays.begin(), strays.end(), name) == strays.end()) strays.push_back(name);
        }
        // Left in place on purpose: the next round's first save must clear it.
    }
    EXPECT_EQ(wrong, Names{});
    EXPECT_LE(strays.size(), 1u) << "more than one name was left behind";
    // Otherwise no kill ever met a save, and the loop proved nothing.
    EXPECT_GT(saved, 0);
    ASSERT_EQ(WriteFileAtomically("data", a), 0);
    EXPECT_EQ(Tree("."), Names{"data"});
}

}  // namespace
}  // namespace vorbex::testing
