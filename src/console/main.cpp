#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <editline/readline.h>

#include "console/console.h"

namespace {

using namespace vorbex::console;

// A terminal gets a prompt, line editing and a history of this run.
int RunTerminal(Session& session) {
    // Only the character type, so typed UTF-8 is edited whole; numbers stay in the C locale.
    std::setlocale(LC_CTYPE, "");
    std::string output;
    bool allGood = true;
    while (char* typed = readline("vorbex> ")) {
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
    int status;
    if (!options.texts.empty()) status = RunTexts(options.texts, stdout, session);
    else if (isatty(STDIN_FILENO)) status = RunTerminal(session);
    else status = RunStream(stdin, stdout, session);
    return session.Finish(status);
}
