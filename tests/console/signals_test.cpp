// The console program under real signals: from a pipe they stop it after the
// -s save; at a real terminal Ctrl-C only drops the line being typed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"

namespace vorbex::testing {
namespace {

using test_support::Child;
using test_support::ExitStatusOf;
using test_support::ReadUntil;

class ConsoleSignalTest : public test_support::ConsoleProgramTest {
protected:
    ConsoleSignalTest() : ConsoleProgramTest("vorbex-signal") {}
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        dataFile = folder + "/f.clc";
    }
    std::string DataFile() const {
        std::ifstream file(dataFile, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // The program with -d f.clc -s, its standard input and output on `in` and `out`.
    pid_t Start(int in, int out) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::execl(console.c_str(), console.c_str(), "-d", dataFile.c_str(), "-s", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    std::string dataFile;
};

TEST_F(ConsoleSignalTest, FromAPipeEachSignalStopsAfterTheSaveWithItsStatus) {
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
        ::usleep(500000);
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

TEST_F(ConsoleSignalTest, AtATerminalCtrlCDropsTheLineAndSigtermEndsAfterTheSave) {
    Child child;
    const int master = test_support::StartAtTerminal(child, {console, "-d", dataFile, "-s"});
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
