// The console at a terminal: a prompt, line editing with completion of names,
// and a history kept across runs. Nothing of it is loaded for pipes and files.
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

// Reads the command lines of standard input, a terminal, until the end of the
// input or a stop, with the line editor when libedit can be loaded. Returns
// kExitOk when every line succeeded, else kExitFailed.
int RunTerminal(Session& session);

}  // namespace vorbex::console
