#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <editline/readline.h>

#include "console/console.h"

namespace {

using namespace vorbex::console;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

void OnStop(int number) { RequestStop(number); }

// Without SA_RESTART, so that a read waiting for input returns at once.
void Catch(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

// The signal mask while waiting for a key. Elsewhere the signals stay blocked,
// so that one arriving between the check of the flags and the wait is not
// lost: ppoll lets it in only while waiting.
sigset_t waitingMask;

// The line editor's key reader: an end of input once a signal came.
int ReadKey(std::FILE* in) {
    for (;;) {
        if (interrupted || StopSignal()) return EOF;
        pollfd ready{fileno(in), POLLIN, 0};
        const int n = ::ppoll(&ready, 1, nullptr, &waitingMask);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return EOF;
        unsigned char key;
        const ssize_t got = ::read(ready.fd, &key, 1);
        if (got == 1) return key;
        if (got < 0 && errno == EINTR) continue;
        return EOF;
    }
}

// A terminal gets a prompt, line editing and a history of this run. Ctrl-C
// drops the line being typed, as in other terminal calculators.
int RunTerminal(Session& session) {
    // Only the character type, so typed UTF-8 is edited whole; numbers stay in the C locale.
    std::setlocale(LC_CTYPE, "");
    sigset_t sessionSignals;
    sigemptyset(&sessionSignals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sessionSignals, number);
    ::sigprocmask(SIG_BLOCK, &sessionSignals, &waitingMask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigdelset(&waitingMask, number);
    rl_catch_signals = 0;
    rl_getc_function = ReadKey;
    std::string output;
    bool allGood = true;
    for (;;) {
        interrupted = 0;
        char* typed = readline("vorbex> ");
        if (StopSignal()) {
            std::free(typed);
            break;
        }
        if (interrupted) {
            std::free(typed);
            std::fputc('\n', stdout);
            continue;
        }
        if (!typed) break;
        if (*typed) add_history(typed);
        output.clear();
        allGood &= session.Run(typed, output);
        std::free(typed);
        std::fwrite(output.data(), 1, output.size(), stdout);
        std::fflush(stdout);
    }
    std::fputc('\n', stdout);
    return allGood ? kExitOk : kExitFailed;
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
    Session session(options);
    const bool terminal = options.texts.empty() && isatty(STDIN_FILENO);
    Catch(SIGINT, terminal ? OnInterrupt : OnStop);
    Catch(SIGTERM, OnStop);
    Catch(SIGHUP, OnStop);
    int status;
    if (!options.texts.empty())
        status = RunTexts(options.texts, stdout, session);
    else if (terminal)
        status = RunTerminal(session);
    else
        status = RunStream(stdin, stdout, session);
    // A stop still saves with -s; the exit status then says which signal it was.
    status = session.Finish(status);
    if (const int signal = StopSignal()) return 128 + signal;
    return status;
}
