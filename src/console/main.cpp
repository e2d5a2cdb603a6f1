#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "console/tools.h"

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
    // A reader that went away (`| head -1`) is a failed write like a full disk,
    // which the run reports and survives to save with -s, not a death.
    ::signal(SIGPIPE, SIG_IGN);
    const Options& options = parsed.options;
    if (options.help || options.version) {
        const std::string_view text = options.help ? UsageText() : VersionText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitOk;
        std::fprintf(stderr, "vorbex-console: cannot write to standard output: %s\n", std::strerror(errno));
        return kExitFailed;
    }
    const bool tool = options.tool.tool != Tool::kNone;
    const bool sources = tool || !options.texts.empty() || !options.files.empty();
    const bool terminal = !sources && isatty(STDIN_FILENO);
    // Before anything is loaded or said: the line editor's program does it all again.
    const std::string whyNoEditor = terminal ? StartLineEditorProgram(argv) : std::string();
    Calculator calculator(options);
    // At a terminal Ctrl-C drops the line being typed, as in other terminal calculators.
    Catch(SIGINT, terminal ? DropTypedLine : OnStop);
    Catch(SIGTERM, OnStop);
    Catch(SIGHUP, OnStop);
    // A stop still saves with -s; the exit status then says which signal it was.
    // A function the run was told of and could not define would make later
    // lines wrong: the run ends there, after the -s save.
    bool defined = true;
    for (const std::string& definition : options.functions) defined &= calculator.Define(definition);
    int status;
    if (!defined) {
        status = calculator.Finish(kExitFailed);
    } else if (tool) {
        status = calculator.Finish(RunTool(options.tool, calculator));
    } else if (sources) {
        status = RunTexts(options.texts, calculator);
        if (RunFiles(options.files, calculator) != kExitOk) status = kExitFailed;
        status = calculator.Finish(status);
    } else if (terminal) {
        status = RunTerminal(calculator, whyNoEditor);
    } else {
        status = calculator.Finish(RunStream(stdin, calculator));
    }
    if (const int signal = StopSignal()) return 128 + signal;
    return status;
}
