// The real console program as a child process: reading what it writes with a
// guard against a hang, and reaping it whatever way a test ends.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vorbex::testing {

// Reads from `fd` into `seen` until it holds `wanted`, then drops what `seen`
// held up to its end, so the next call waits for what comes after. False when
// the program closed its end or nothing came for a long while (a guard, not a
// measurement); `seen` then keeps what came.
inline bool ReadUntil(int fd, std::string& seen, const std::string& wanted) {
    std::size_t found;
    while ((found = seen.find(wanted)) == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    seen.erase(0, found + wanted.size());
    return true;
}

// The program of one test: killed and reaped when the test ends before it did,
// so a failing test never leaves it running.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Whether `pid` has a handler of its own for `signal` (the SigCgt mask of its
// status), so that the signal sent now is the program's to handle.
inline bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The exit status, or -1 when it did not exit normally; -2 when it was still
// running after `patienceMs` (a guard, not a measurement).
inline int ExitStatusOf(Child& child, int patienceMs = 30000) {
    for (int wait = 0; wait < patienceMs / 10; ++wait) {
        int status = 0;
        if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
            child.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    return -2;
}

// Starts `argv` at a new pseudo-terminal, in a session of its own with the
// terminal as its controlling terminal, as a shell gives it; `prepare` runs in
// the child just before the exec. Returns the terminal's master end, or -1
// when this machine has no pseudo-terminals; child.pid is not positive when
// the fork failed.
inline int StartAtTerminal(Child& child, std::vector<std::string> argv, const std::function<void()>& prepare = {}) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    const std::string slaveName = ::ptsname(master);
    child.pid = ::fork();
    if (child.pid == 0) {
        ::setsid();
        const int slave = ::open(slaveName.c_str(), O_RDWR);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        if (prepare) prepare();
        std::vector<char*> words;
        for (std::string& word : argv) words.push_back(word.data());
        words.push_back(nullptr);
        ::execv(words[0], words.data());
        ::_exit(127);
    }
    return master;
}

// The console program named by VORBEX_CONSOLE, and a fresh temporary folder
// of the test's own, removed after it.
class ConsoleProgramTest : public ::testing::Test {
protected:
    explicit ConsoleProgramTest(const char* folderPrefix) : prefix_(folderPrefix) {}
    void SetUp() override {
        const char* program = std::getenv("VORBEX_CONSOLE");
        ASSERT_NE(program, nullptr) << "VORBEX_CONSOLE is not set";
        console = program;
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string console;
    std::string folder;

private:
    std::string prefix_;
};

}  // namespace vorbex::testing
