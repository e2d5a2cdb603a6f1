/*
 * Turns one command text into a stored result and a line of the form "head = value". Error returns
 * come before anything is stored here or `line` is written, so the caller's string keeps its old
 * content. Success formats the value first, then stores it, then builds the line.
 */
#include "session/calccommand.h"

#include <cstring>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "tables/tables.h"

namespace vorbex {

CommandResult RunCalculation(std::string_view text, int digits, std::string& line) {
    CommandResult outcome;
    if (text.empty()) return outcome;
    // Set ahead of the checks so that both error returns carry it.
    outcome.status = CommandStatus::Failed;
    // Evaluating only a prefix would list the whole text with a wrong value.
    if (text.size() > static_cast<std::size_t>(kCommandLimit)) {
        outcome.error = kCommandTooLong;
        ReportError(outcome.error);
        return outcome;
    }
    const CalcResult& result = CalculateText(text);
    if (result.error != kOk) {
        outcome.error = result.error;
        ReportError(outcome.error);
        return outcome;
    }
    char number[kFormatBufferSize];
    const int length = FormatNumber(result.value, digits, number);
    ReportError(kOk);
    outcome.status = CommandStatus::Done;
    outcome.assigned = result.assigned != 0;
    std::string_view head = text;
    if (outcome.assigned) {
        StoreAssignment(result.varIndex, result.value);
        // An assignment is listed under this name, not the text typed.
        head = result.name;
    } else {
        PushResult(result.value);
    }
    // Put together once and copied in one step: a line is made for every command.
    char whole[kCommandLimit + 3 + kFormatBufferSize];
    std::memcpy(whole, head.data(), head.size());
    // The 3 is for " = ": with the head "1+2" the value starts at 6.
    outcome.valueStart = head.size() + 3;
    whole[head.size()] = ' ';
    whole[head.size() + 1] = '=';
    whole[head.size() + 2] = ' ';
    std::memcpy(whole + outcome.valueStart, number, static_cast<std::size_t>(length));
    line.assign(whole, outcome.valueStart + static_cast<std::size_t>(length));
    return outcome;
}

}  // namespace vorbex
