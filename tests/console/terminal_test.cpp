// The console at a real pseudo-terminal: Tab completes names and never file
// names, the history comes back in the next run, and Ctrl-C keeps a dropped
// line out of it. vorbex-console hands the terminal to vorbex-console-terminal,
// so these run through both; without it the plain reader still calculates.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_program.h"

namespace vorbex::testing {
namespace {

using testing::Child;
using testing::ExitStatusOf;
using testing::ReadUntil;

class ConsoleTerminalTest : public testing::ConsoleProgramTest {
protected:
    ConsoleTerminalTest() : ConsoleProgramTest("vorbex-terminal") {}
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        stateHome = folder + "/state";
        historyFile = stateHome + "/vorbex-calculator/history";
    }
    void TearDown() override {
        if (master >= 0) ::close(master);
        ConsoleProgramTest::TearDown();
    }

    // The program at a new pseudo-terminal, in `folder`, with the state folder
    // at stateHome; false when this machine has no pseudo-terminals.
    bool Start(Child& child, const std::vector<std::string>& args = {}) {
        if (master >= 0) ::close(master);
        std::vector<std::string> argv{console};
        argv.insert(argv.end(), args.begin(), args.end());
        master = testing::StartAtTerminal(child, argv, [this] {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            if (!outputFile.empty()) {
                const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(126);
            }
            ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
            ::setenv("TERM", "xterm", 1);
            if (!path.empty()) ::setenv("PATH", path.c_str(), 1);
        });
        return master >= 0 && child.pid > 0;
    }

    // Waits for the prompt and, with the line editor, for the editor to have
    // the terminal: this editor prints the prompt before it leaves the
    // terminal's line mode, and a Ctrl-D typed in between arrives as a NUL.
    bool AtPrompt(std::string& seen) {
        if (!ReadUntil(master, seen, "vorbex> ")) return false;
        for (int wait = 0; lineEditor && wait < 1000; ++wait) {
            termios mode{};
            if (::tcgetattr(master, &mode) != 0) return false;
            if (!(mode.c_lflag & ICANON)) return true;
            ::usleep(10000);
        }
        return !lineEditor;
    }

    // Like ReadUntil, but every byte that came stays in `all`.
    bool ReadKeeping(std::string& all, const std::string& wanted) {
        while (all.find(wanted) == std::string::npos) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) return false;
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) return false;
            all.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    void Type(const std::string& keys) {
        ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Types a line and waits for its results line and the next prompt.
    void Calculate(std::string& seen, const std::string& line, const std::string& result) {
        Type(line + "\r");
        ASSERT_TRUE(ReadUntil(master, seen, result)) << seen;
        ASSERT_TRUE(AtPrompt(seen)) << seen;
    }

    std::string History() const { return testing::FileBytes(historyFile); }

    std::string stateHome;
    std::string historyFile;
    std::string path;        // PATH for the program; empty to keep the test's
    std::string outputFile;  // the program's standard output; empty for the terminal
    bool lineEditor = true;  // false where the plain reader is expected
    int master = -1;
};

TEST_F(ConsoleTerminalTest, TabCompletesNamesOfTheEngineAndNoFileNames) {
    // Files that file-name completion would offer for the same beginnings.
    std::ofstream(folder + "/rating.txt") << "";
    std::ofstream(folder + "/factory") << "";
    std::ofstream(folder + "/f.clc") << "//V\n>rate=5; \"\"0\n//\n//F\n>cube(x)=x^3; \"\"0\n//\n";
    Child child;
    if (!Start(child, {"-d", "f.clc"})) GTEST_SKIP() << "no pseudo-terminal here";
    std::string seen;
    ASSERT_TRUE(AtPrompt(seen)) << seen;
    struct Case {
        const char* typed;  // Tab in the middle, the rest after it
        const char* result;
        bool bell;  // a Tab on a word that is not yet unique rings it; a completion does not
    };
    const Case cases[] = {
        {"fac\tt\t3)\r", "fact(3) = 6", true},                 // "fac" and "fact" are both built-in names
        {"flo\t2.5)\r", "floor(2.5) = 2", false},              // a built-in function gets its "("
        {"sinh\t1)\r", "sinh(1) = 1.175201193643801", false},  // a whole name gets its "(" alone
        {"cu\t2)\r", "cube(2) = 8", false},                    // a user function from the data file
        {"2*rat\t\r", "2*rate = 10", false},                   // a variable after an operator
        {"VPar\t+1\r", "VParam1+1 = 1", false},                // a system variable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        std::string all = seen;
        const std::string result = std::string("\n") + c.result;
        ASSERT_TRUE(ReadKeeping(all, result)) << all;
        EXPECT_EQ(all.find('\a') != std::string::npos, c.bell) << all;
        seen = all.substr(all.find(result) + result.size());
        ASSERT_TRUE(AtPrompt(seen)) << seen;
    }
    Type("\x04");
    EXPECT_EQ(ExitStatusOf(child), 0);
}

TEST_F(ConsoleTerminalTest, HistoryComesBackInTheNextRunWithoutTheDroppedLine) {
    {
        Child first;
        if (!Start(first)) GTEST_SKIP() << "no pseudo-terminal here";
        std::string seen;
        ASSERT_TRUE(AtPrompt(seen)) << seen;
        ASSERT_NO_FATAL_FAILURE(Calculate(seen, "2*21", "2*21 = 42"));
        Type("9*9");
        ASSERT_TRUE(ReadUntil(master, seen, "9*9")) << seen;
        Type("\x03");  // Ctrl-C drops it
        ASSERT_TRUE(AtPrompt(seen)) << seen;
        Type("\x04");
        EXPECT_EQ(ExitStatusOf(first), 0);
    }
    EXPECT_EQ(History(), "2*21\n");
    struct stat file {
    }, state{};
    ASSERT_EQ(::stat(historyFile.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((stateHome + "/vorbex-calculator").c_str(), &state), 0);
    EXPECT_EQ(state.st_mode & 0777, 0700u);

    Child second;
    ASSERT_TRUE(Start(second));
    std::string seen;
    ASSERT_TRUE(AtPrompt(seen)) << seen;
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "\x10", "2*21 = 42"));  // Ctrl-P: the line before
    Type("\x04");
    EXPECT_EQ(ExitStatusOf(second), 0);
}

TEST_F(ConsoleTerminalTest, HistoryKeepsTheNewestThousandLines) {
    std::filesystem::create_directories(stateHome + "/vorbex-calculator");
    std::string old;
    for (int i = 0; i < 1500; ++i) old += std::to_string(i) + "+1\n";
    std::ofstream(historyFile) << old;
    Child child;
    if (!Start(child)) GTEST_SKIP() << "no pseudo-terminal here";
    std::string seen;
    ASSERT_TRUE(AtPrompt(seen)) << seen;
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "\x10", "1499+1 = 1500"));  // Ctrl-P: the newest line
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "7", "7 = 7"));
    Type("\x04");
    EXPECT_EQ(ExitStatusOf(child), 0);
    std::string expected;
    for (int i = 501; i < 1500; ++i) expected += std::to_string(i) + "+1\n";
    // Compared as a flag, so a failure does not print a thousand lines.
    EXPECT_TRUE(History() == expected + "7\n") << History().substr(0, 200);
}

TEST_F(ConsoleTerminalTest, StateFolderThatCannotBeMadeGivesOneLineAndNoHistory) {
    // A file where a folder is needed: no folder can be made under it, whoever runs the test.
    std::ofstream(stateHome) << "not a folder";
    Child child;
    if (!Start(child)) GTEST_SKIP() << "no pseudo-terminal here";
    std::string seen;
    ASSERT_TRUE(ReadUntil(master, seen, "vorbex-console: no history: ")) << seen;
    ASSERT_TRUE(AtPrompt(seen)) << seen;
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "1+2", "1+2 = 3"));
    Type("\x04");
    std::string rest;
    ReadUntil(master, rest, std::string(1, '\0'));
    EXPECT_EQ(ExitStatusOf(child), 0);
    // Nothing more is said at the end, and the file is as it was.
    EXPECT_EQ(rest.find("history"), std::string::npos) << rest;
    EXPECT_EQ(testing::FileBytes(stateHome), "not a folder");
}

TEST_F(ConsoleTerminalTest, WithoutTheTerminalProgramThePlainReaderCalculatesAndSaysWhy) {
    const std::string installed = VORBEX_LIBEXEC_DIR "/vorbex-console-terminal";
    if (::access(installed.c_str(), F_OK) == 0) GTEST_SKIP() << "an installed " << installed << " would be found";
    // The program alone in the bin folder of a prefix of its own, so that no
    // libexec folder is beside it, and a program of the same name on PATH that
    // must not be run. The message names the folders looked in, the prefix's
    // libexec folder written plainly.
    const std::string bin = std::filesystem::canonical(folder).string() + "/bin";
    const std::string onPath = folder + "/path";
    const std::string ran = folder + "/ran";
    const std::string besideBin = std::filesystem::path(bin + "/" VORBEX_LIBEXEC_FROM_BIN).lexically_normal().string();
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(onPath);
    std::filesystem::copy_file(console, bin + "/vorbex-console");
    std::ofstream(onPath + "/vorbex-console-terminal") << "#!/bin/sh\ntouch '" << ran << "'\n";
    std::filesystem::permissions(onPath + "/vorbex-console-terminal", std::filesystem::perms::owner_all);
    console = bin + "/vorbex-console";
    path = onPath + ":/usr/bin:/bin";
    lineEditor = false;
    struct Case {
        const char* name;
        bool notExecutable;  // a vorbex-console-terminal beside it that cannot be run
        std::string why;
    };
    const Case cases[] = {
        {"missing", false,
         "vorbex-console-terminal is in none of '" + bin + "', '" + besideBin + "', '" VORBEX_LIBEXEC_DIR "'"},
        {"not executable", true, "cannot run '" + bin + "/vorbex-console-terminal': Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.notExecutable) std::ofstream(bin + "/vorbex-console-terminal") << "not a program";
        Child child;
        if (!Start(child)) GTEST_SKIP() << "no pseudo-terminal here";
        std::string seen;
        ASSERT_TRUE(ReadUntil(master, seen, "vorbex-console: no line editing: " + c.why + "\r\n")) << seen;
        ASSERT_TRUE(AtPrompt(seen)) << seen;
        ASSERT_NO_FATAL_FAILURE(Calculate(seen, "6*7", "6*7 = 42"));
        Type("\x04");
        EXPECT_EQ(ExitStatusOf(child), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(ran)) << "the program on PATH was run";
}

TEST_F(ConsoleTerminalTest, QuitAndExitEndTheSessionUnlessAVariableHasTheName) {
    for (const char* word : {"quit", "exit", "  quit "}) {
        SCOPED_TRACE(word);
        Child child;
        if (!Start(child)) GTEST_SKIP() << "no pseudo-terminal here";
        std::string seen;
        // Said once, before the first prompt.
        ASSERT_TRUE(ReadUntil(master, seen, "Type quit or exit, or press Ctrl+D, to leave.\r\n")) << seen;
        ASSERT_TRUE(AtPrompt(seen)) << seen;
        ASSERT_NO_FATAL_FAILURE(Calculate(seen, "6*7", "6*7 = 42"));
        Type(std::string(word) + "\r");
        std::string rest;
        ReadUntil(master, rest, std::string(1, '\0'));
        EXPECT_EQ(ExitStatusOf(child), 0);
        EXPECT_EQ(rest.find("Type quit"), std::string::npos) << rest;
        EXPECT_EQ(rest.find("error"), std::string::npos) << rest;
        // The word left no line of its own in the history.
        EXPECT_EQ(History(), "6*7\n");
        std::filesystem::remove(historyFile);
    }
    // A variable of the name is calculated; the other word still ends the session, after the save.
    Child child;
    ASSERT_TRUE(Start(child, {"-d", "f.clc", "-s"}));
    std::string seen;
    ASSERT_TRUE(AtPrompt(seen)) << seen;
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "exit=2", "exit = 2"));
    ASSERT_NO_FATAL_FAILURE(Calculate(seen, "exit", "\nexit = 2"));
    Type("quit\r");
    EXPECT_EQ(ExitStatusOf(child), 0);
    const std::string saved = testing::FileBytes(folder + "/f.clc");
    EXPECT_NE(saved.find(">exit=2; "), std::string::npos) << saved;
}

TEST_F(ConsoleTerminalTest, AnOutputFileGetsTheResultsAloneWithEitherReader) {
    outputFile = folder + "/out.txt";
    const auto outputSoFar = [this] { return testing::FileBytes(outputFile); };
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "line editor" : "plain reader");
        if (!editor) {
            // The program alone in a folder: no terminal program beside it.
            const std::string installed = VORBEX_LIBEXEC_DIR "/vorbex-console-terminal";
            if (::access(installed.c_str(), F_OK) == 0)
                GTEST_SKIP() << "an installed " << installed << " would be found";
            std::filesystem::create_directories(folder + "/bin");
            std::filesystem::copy_file(console, folder + "/bin/vorbex-console");
            console = folder + "/bin/vorbex-console";
        }
        Child child;
        if (!Start(child)) GTEST_SKIP() << "no pseudo-terminal here";
        Type("1+1\r");
        // A guard, not a measurement: the result is in the file before the end of input is typed.
        for (int wait = 0; wait < 1000 && outputSoFar().empty(); ++wait) ::usleep(10000);
        EXPECT_EQ(outputSoFar(), "1+1 = 2\n");
        Type("\x04");
        EXPECT_EQ(ExitStatusOf(child), 0);
        // No prompt, hint or line for the end of the input in the file.
        EXPECT_EQ(outputSoFar(), "1+1 = 2\n");
    }
}

TEST_F(ConsoleTerminalTest, AFifoInTheHistoryPlaceHoldsUpNeitherTheSaveNorTheExit) {
    std::filesystem::create_directories(stateHome + "/vorbex-calculator");
    ASSERT_EQ(::mkfifo(historyFile.c_str(), 0600), 0);
    const std::string dataFile = folder + "/f.clc";
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with a reader" : "without a reader");
        std::filesystem::remove(dataFile);
        // A reader lets an open for writing through at once; without one it would wait.
        const int fifo = reader ? ::open(historyFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        Child child;
        if (!Start(child, {"-d", "f.clc", "-s"})) GTEST_SKIP() << "no pseudo-terminal here";
        std::string seen;
        ASSERT_TRUE(AtPrompt(seen)) << seen;
        ASSERT_NO_FATAL_FAILURE(Calculate(seen, "rate=5", "rate = 5"));
        Type("\x04");
        EXPECT_TRUE(
            ReadUntil(master, seen, "vorbex-console: history not saved: '" + historyFile + "': not a regular file\r\n"))
            << seen;
        // -2 when it hangs at the end.
        EXPECT_EQ(ExitStatusOf(child), 0);
        const std::string saved = testing::FileBytes(dataFile);
        EXPECT_NE(saved.find(">rate=5; "), std::string::npos) << saved;
        // The FIFO is still there, and nothing was written into it.
        struct stat info {};
        ASSERT_EQ(::lstat(historyFile.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        if (fifo >= 0) {
            char byte;
            EXPECT_LE(::read(fifo, &byte, 1), 0);
            ::close(fifo);
        }
    }
}

// Whether the program names a dynamic loader (a PT_INTERP program header).
bool NamesALoader(const std::string& program) {
    std::ifstream file(program, std::ios::binary);
    Elf64_Ehdr header{};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    EXPECT_TRUE(file && std::string_view(reinterpret_cast<const char*>(header.e_ident), SELFMAG) == ELFMAG &&
                header.e_ident[EI_CLASS] == ELFCLASS64)
        << program << " is no 64-bit ELF file";
    bool loader = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr entry{};
        file.seekg(static_cast<std::streamoff>(header.e_phoff + static_cast<std::size_t>(i) * header.e_phentsize));
        file.read(reinterpret_cast<char*>(&entry), sizeof entry);
        EXPECT_TRUE(file) << program << ": program header " << i << " cannot be read";
        loader |= entry.p_type == PT_INTERP;
    }
    return loader;
}

TEST_F(ConsoleTerminalTest, TheConsoleIsStaticAndOnlyTheTerminalProgramLoadsLibraries) {
#ifndef VORBEX_STATIC_CONSOLE
    GTEST_SKIP() << "this build links the console dynamically (a sanitizer build, or VORBEX_STATIC_CONSOLE=OFF)";
#endif
    EXPECT_FALSE(NamesALoader(console)) << console;
    const std::string terminalProgram = console.substr(0, console.rfind('/')) + "/vorbex-console-terminal";
    EXPECT_TRUE(NamesALoader(terminalProgram)) << terminalProgram;
}

}  // namespace
}  // namespace vorbex::testing
