// Runs a shell command line, as a script would, and captures its standard output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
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

}  // namespace vorbex::testing
