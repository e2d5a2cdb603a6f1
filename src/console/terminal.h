// The console at a terminal: a prompt, line editing with completion of names,
// and a history kept across runs. The line editor lives in a program of its
// own, vorbex-console-terminal, so that vorbex-console can be linked statically
// and start fast for pipes and files; both are built from these sources.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace vorbex::console {

// The lines of history kept from one run to the next.
constexpr std::size_t kHistoryLines = 1000;

// $XDG_STATE_HOME/vorbex-calculator/history, or ~/.local/state/... when that is
// not set to an absolute path; empty when neither gives a folder.
std::string HistoryPath();

// The SIGINT handler at a terminal: the line being typed is dropped.
void DropTypedLine(int signal);

// In vorbex-console: replaces this process with vorbex-console-terminal, with
// the same arguments, found beside this program or in the installed libexec
// folder, never on PATH. Returns only when that failed, with why. In
// vorbex-console-terminal itself it returns an empty text at once.
std::string StartLineEditorProgram(char** argv);

// Reads the command lines of standard input, a terminal, until the end of the
// input or a stop: with the line editor in vorbex-console-terminal, else with
// the plain reader after one line saying `whyNoEditor`. Then finishes the run
// (the -s save comes before the history is written) and returns its status.
int RunTerminal(Calculator& calculator, std::string_view whyNoEditor);

}  // namespace vorbex::console
