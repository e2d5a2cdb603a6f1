// The text rules of the Calculate command, shared by the desktop program and the console.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/errors.h"

namespace vorbex {

enum class CommandStatus { Empty, Failed, Done };

struct CommandResult {
    CommandStatus status = CommandStatus::Empty;
    ErrorCode error = kOk;
    bool assigned = false;
    std::size_t valueStart = 0;  // where the value begins in the results line
};

// Runs one command text: refuses a text over 100 bytes, calculates, and on success
// shows "OK", stores the value (X, Y, Z or the target and VParam1) and puts the
// results line into `line`. On failure the code's message is on the status line
// and nothing is stored. An empty text does nothing at all.
CommandResult RunCalculation(std::string_view text, int digits, std::string& line);

}  // namespace vorbex
