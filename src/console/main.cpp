#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminal.h"

namespace {

using namespace vorbex::console;

void OnStop(int number) { RequestStop(number); }

// Without SA_RESTART, so that a read waiting for input returns at once.
void Catch(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedArguments parsed = ParseArguments({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return kExitUsage;
    }
    const Options& options = parsed.options;
    if (options.help || options.version) {
        const std::string_view text = options.help ? UsageText() : VersionText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
    }
    const bool sources = !options.texts.empty() || !options.files.empty();
    const bool terminal = !sources && isatty(STDIN_FILENO);
    // Before anything is loaded or said: the line editor's program does it all again.
    const std::string whyNoEditor = terminal ? StartLineEditorProgram(argv) : std::string();
    Session session(options);
    // At a terminal Ctrl-C drops the line being typed, as in other terminal calculators.
    Catch(SIGINT, terminal ? DropTypedLine : OnStop);
    Catch(SIGTERM, OnStop);
    Catch(SIGHUP, OnStop);
    int status;
    if (sources) {
        status = RunTexts(options.texts, session);
        if (RunFiles(options.files, session) != kExitOk) status = kExitFailed;
    } else if (terminal) {
        status = RunTerminal(session, whyNoEditor);
    } else {
        status = RunStream(stdin, session);
    }
    // A stop still saves with -s; the exit status then says which signal it was.
    status = session.Finish(status);
    if (const int signal = StopSignal()) return 128 + signal;
    return status;
}
