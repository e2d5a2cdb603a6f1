// Runs a shell command line, as a script would, and captures its standard output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vorbex::testing {

struct ProgramRun {
    std::string out;
    int exit = -1;  // -1 when the command did not end normally
};

inline ProgramRun RunShell(const std::string& command) {
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    const int status = pclose(pipe);
    run.exit = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// `text` as one word for /bin/sh.
inline std::string ShellQuote(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// A file's whole bytes; "" when it cannot be read.
inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct ConsoleRun {
    std::string out;
    std::string err;
    int exit = -1;
};

// The console program named by $VORBEX_CONSOLE with `args` (shell words) and
// `input` on standard input, run in `folder` (the current one when empty).
inline ConsoleRun RunConsole(const std::string& args, const std::string& input, const std::string& folder = "") {
    const char* program = std::getenv("VORBEX_CONSOLE");
    if (!program) ADD_FAILURE() << "VORBEX_CONSOLE is not set";
    char inPath[] = "/tmp/vorbex-console-in-XXXXXX";
    char errPath[] = "/tmp/vorbex-console-err-XXXXXX";
    const int inFd = mkstemp(inPath);
    const int errFd = mkstemp(errPath);
    EXPECT_EQ(write(inFd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(inFd);
    close(errFd);
    const std::string command = (folder.empty() ? "" : "cd " + ShellQuote(folder) + " && ") +
                                ShellQuote(program ? program : "false") + " " + args + " <" + inPath + " 2>" + errPath;
    const ProgramRun shell = RunShell(command);
    ConsoleRun run;
    run.out = shell.out;
    run.exit = shell.exit;
    run.err = FileBytes(errPath);
    unlink(inPath);
    unlink(errPath);
    return run;
}

}  // namespace vorbex::testing
