// Two console runs on one data file: a run saves with -s only what it changed,
// and never over what the other run saved in the meantime.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/run_program.h"

namespace vorbex::console {
namespace {

using testing::ShellQuote;

class SharedDataFileTest : public testing::ConsoleProgramTest {
protected:
    SharedDataFileTest() : ConsoleProgramTest("vorbex-shared") {}

    std::string Read(const std::string& name) const { return testing::FileBytes(folder + "/" + name); }
    // Another run in the folder, to its end.
    testing::ProgramRun RunInFolder(const std::string& args) const {
        return testing::RunShell("cd " + ShellQuote(folder) + " && " + ShellQuote(console) + " " + args + " 2>&1");
    }
};

TEST_F(SharedDataFileTest, ARunNeverReplacesWhatAnotherRunSavedWhileItWorked) {
    const std::string theirs = "//V\n>old=1; \"\"0\n//\n//F\n//\n";
    const struct {
        const char* name;
        const char* lines;
        int exit;
        std::string err;
    } cases[] = {
        {"a change: refused", "aa=1\n", 1,
         "vorbex-console: 'data.clc' was not saved: another program changed it since it was loaded or saved here\n"},
        {"no change: nothing written", "2+2\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(folder + "/data.clc", std::ios::binary) << theirs; }
        const std::string fifo = folder + "/lines";
        ::unlink(fifo.c_str());
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The first run has loaded data.clc once it opens its FILE, which waits for a writer.
        testing::Child first;
        first.pid = ::fork();
        ASSERT_GE(first.pid, 0);
        if (first.pid == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            const int err = ::open("first.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int out = ::open("first.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execl(console.c_str(), console.c_str(), "-d", "data.clc", "-s", "lines", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int writer = -1;
        // Until the first run opens the FIFO (a guard against a hang, not a measurement).
        for (int wait = 0; wait < 3000 && writer < 0; ++wait) {
            writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0 && errno == ENXIO) ::usleep(10000);
        }
        ASSERT_GE(writer, 0) << "the first run never opened its FILE";
        ASSERT_EQ(::write(writer, c.lines, std::char_traits<char>::length(c.lines)),
                  static_cast<ssize_t>(std::char_traits<char>::length(c.lines)));

        // The second run saves while the first still works.
        const testing::ProgramRun second = RunInFolder("-d data.clc -s -e cc=3");
        EXPECT_EQ(second.out, "cc = 3\n");
        EXPECT_EQ(second.exit, 0);
        const std::string saved = Read("data.clc");
        ASSERT_NE(saved.find(">cc=3; "), std::string::npos) << saved;

        ::close(writer);
        EXPECT_EQ(testing::ExitStatusOf(first), c.exit);
        EXPECT_EQ(Read("first.err"), c.err);
        EXPECT_EQ(Read("data.clc"), saved);
    }
}

TEST_F(SharedDataFileTest, ARunThatChangesNothingLeavesTheFileAsItWas) {
    // LF line ends, which no save of the program writes.
    const std::string hand = "//V\n>k=3; \"kept\"0\n//\n//F\n>sq(x)=x*x; \"\"0\n//\n";
    { std::ofstream(folder + "/hand.clc", std::ios::binary) << hand; }
    const testing::ProgramRun same = RunInFolder("-d hand.clc -s -e 'sq(k)' -e 'k=3'");
    EXPECT_EQ(same.out, "sq(k) = 9\nk = 3\n");
    EXPECT_EQ(same.exit, 0);
    EXPECT_EQ(Read("hand.clc"), hand);

    const testing::ProgramRun none = RunInFolder("-d new.clc -s -e '1+1'");
    EXPECT_EQ(none.out, "1+1 = 2\n");
    EXPECT_EQ(none.exit, 0);
    struct stat info {};
    EXPECT_NE(::stat((folder + "/new.clc").c_str(), &info), 0) << "a file was made for nothing";
}

}  // namespace
}  // namespace vorbex::console
