// The console program under real signals: from a pipe they stop it after the
// -s save; at a real terminal Ctrl-C only drops the line being typed. A reader
// that goes away is a failed write, not a death.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/run_program.h"

namespace vorbex::testing {
namespace {

using testing::Child;
using testing::ExitStatusOf;
using testing::ReadUntil;

// What /proc/PID/fd/FD links to: a file's path, or "pipe:[INODE]".
std::string LinkOf(const std::string& procFd) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(procFd.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// Waits until `pid` is blocked in read(2) on a descriptor that links to
// `target`, so that a signal sent next finds it waiting for input. False when
// that never came (a guard, not a measurement).
bool WaitUntilReading(pid_t pid, const std::string& target) {
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int wait = 0; wait < 3000; ++wait) {
        std::ifstream syscall(proc + "/syscall");
        long number = -1;
        std::string fd;
        if (syscall >> number >> fd && number == SYS_read &&
            LinkOf(proc + "/fd/" + std::to_string(std::stol(fd, nullptr, 16))) == target)
            return true;
        ::usleep(10000);
    }
    return false;
}

std::string ReadFile(const std::string& path) { return testing::FileBytes(path); }

class ConsoleSignalTest : public testing::ConsoleProgramTest {
protected:
    ConsoleSignalTest() : ConsoleProgramTest("vorbex-signal") {}
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        dataFile = folder + "/f.clc";
    }
    void SetUpProc() {
        if (!std::filesystem::exists("/proc/self/syscall")) GTEST_SKIP() << "no /proc/PID/syscall here";
    }
    std::string DataFile() const { return ReadFile(dataFile); }
    // The program with -d f.clc -s and `file` when given, its standard input,
    // output and error on `in`, `out` and `err` (-1: the test's own). Only
    // these reach it: a pipe's other end stays with the test.
    pid_t Start(int in, int out, int err = -1, const std::string& file = "") const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            ::closefrom(STDERR_FILENO + 1);
            ::execl(console.c_str(), console.c_str(), "-d", dataFile.c_str(), "-s",
                    file.empty() ? static_cast<char*>(nullptr) : file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    std::string dataFile;
};

TEST_F(ConsoleSignalTest, FromAPipeEachSignalStopsAfterTheSaveWithItsStatus) {
    SetUpProc();
    if (IsSkipped()) return;
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(dataFile);
        int input[2], output[2];
        ASSERT_EQ(::pipe(input), 0);
        ASSERT_EQ(::pipe(output), 0);
        Child child{Start(input[0], output[1])};
        ASSERT_GT(child.pid, 0);
        ::close(input[0]);
        ::close(output[1]);
        // A whole line and the start of another; the program waits for more.
        const std::string sent = "rate=5\n1+";
        ASSERT_EQ(::write(input[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        std::string seen;
        // The output comes in blocks at the end, so wait for the program to be reading.
        ASSERT_TRUE(WaitUntilReading(child.pid, LinkOf("/proc/self/fd/" + std::to_string(input[1]))));
        ::kill(child.pid, signal);
        EXPECT_EQ(ExitStatusOf(child), status);
        // Everything it wrote, up to the end of the pipe.
        ReadUntil(output[0], seen, std::string(1, '\0'));
        EXPECT_EQ(seen, "rate = 5\n");
        EXPECT_NE(DataFile().find(">rate=5; "), std::string::npos);
        ::close(input[1]);
        ::close(output[0]);
    }
}

TEST_F(ConsoleSignalTest, SigtermWhileReadingAFifoFileIsAStopAndNoReadError) {
    SetUpProc();
    if (IsSkipped()) return;
    const std::string fifo = folder + "/in.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer that stays, so the program waits for more after the first line.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "rate=5\n", 7), 7);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open((folder + "/out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int err = ::open((folder + "/err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    Child child{Start(in, out, err, fifo)};
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitUntilReading(child.pid, fifo));
    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(ExitStatusOf(child), 143);
    EXPECT_EQ(ReadFile(folder + "/out"), "rate = 5\n");
    EXPECT_EQ(ReadFile(folder + "/err"), "");
    EXPECT_NE(DataFile().find(">rate=5; "), std::string::npos);
    for (const int fd : {writer, in, out, err}) ::close(fd);
}

TEST_F(ConsoleSignalTest, AReaderThatGoesAwayFailsTheRunAfterTheSave) {
    // More results than the pipe holds, so the program is still writing when its reader goes.
    std::string lines;
    for (int i = 1; i <= 20000; ++i)
        lines.append(1, 'v').append(std::to_string(i % 50)).append(1, '=').append(std::to_string(i)).append(1, '\n');
    std::ofstream(folder + "/in.txt") << lines;
    struct Case {
        const char* name;
        bool firstLine;  // read the first line before closing, as `| head -1` does
    };
    for (const Case& c : {Case{"closed before any output", false}, Case{"closed after the first line", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dataFile);
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        ASSERT_LT(::fcntl(output[0], F_GETPIPE_SZ), 200000);
        const int in = ::open((folder + "/in.txt").c_str(), O_RDONLY | O_CLOEXEC);
        const int err = ::open((folder + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Child child{Start(in, output[1], err)};
        ASSERT_GT(child.pid, 0);
        ::close(output[1]);
        if (c.firstLine) {
            std::string seen;
            EXPECT_TRUE(ReadUntil(output[0], seen, "v1 = 1\n")) << seen;
        }
        ::close(output[0]);
        // -1 when SIGPIPE ended it.
        EXPECT_EQ(ExitStatusOf(child), 1);
        EXPECT_EQ(ReadFile(folder + "/err"), "vorbex-console: cannot write to standard output: Broken pipe\n");
        const std::string saved = DataFile();
        EXPECT_NE(saved.find(">v1="), std::string::npos) << saved.substr(0, 200);
        EXPECT_NE(saved.find(">v49="), std::string::npos) << saved.substr(0, 200);
        ::close(in);
        ::close(err);
    }
}

TEST_F(ConsoleSignalTest, AtATerminalCtrlCDropsTheLineAndSigtermEndsAfterTheSave) {
    Child child;
    const int master = testing::StartAtTerminal(child, {console, "-d", dataFile, "-s"});
    if (master < 0) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_GT(child.pid, 0);
    std::string seen;
    ASSERT_TRUE(ReadUntil(master, seen, "vorbex> ")) << seen;
    ASSERT_EQ(::write(master, "rate=5\r", 7), 7);
    ASSERT_TRUE(ReadUntil(master, seen, "rate = 5")) << seen;
    ASSERT_TRUE(ReadUntil(master, seen, "vorbex> ")) << seen;
    // Ctrl-C reaches the program as the terminal's SIGINT.
    ASSERT_EQ(::write(master, "1+2", 3), 3);
    ASSERT_TRUE(ReadUntil(master, seen, "1+2")) << seen;
    ASSERT_EQ(::write(master, "\x03", 1), 1);
    ASSERT_TRUE(ReadUntil(master, seen, "vorbex> ")) << seen;
    ASSERT_EQ(::write(master, "rate*2\r", 7), 7);
    // The dropped "1+2" is not in front of it.
    ASSERT_TRUE(ReadUntil(master, seen, "\nrate*2 = 10")) << seen;
    ASSERT_TRUE(ReadUntil(master, seen, "vorbex> ")) << seen;
    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(ExitStatusOf(child), 143);
    EXPECT_NE(DataFile().find(">rate=5; "), std::string::npos);
    ::close(master);
}

}  // namespace
}  // namespace vorbex::testing
