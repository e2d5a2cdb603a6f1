// The function tools from the command line: --table, --roots, --extrema,
// --integral and --plot.
#pragma once

#include "console/console.h"

namespace vorbex::console {

// Runs the action on the calculator's tables and digits, its lines through the
// calculator's writer and its messages on the messages stream. kExitOk, or
// kExitFailed when it found nothing or no value to trust, or kExitUsage when
// its arguments are wrong.
int RunTool(const ToolRequest& request, Calculator& calculator);

}  // namespace vorbex::console
