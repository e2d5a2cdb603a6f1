/*
 * Turns error codes into messages and sends them to a status line. RaiseError stores the code in
 * the shared report, then ReportError picks the line and has MessageOf build the text. For the
 * codes that carry a name or a character, that detail is read from the report, so it has to be
 * filled in before the error is raised. SetErrorCode stores a code without showing it, and
 * ShowStatus shows a text without touching the code.
 */
#include "base/errors.h"

#include <cstring>

namespace vorbex {

ErrorReport report;

namespace {

// One text per code; 16 and 27 are followed by the name, 26 by the character.
constexpr std::string_view kMessages[kLastErrorCode + 1] = {
    kStatusOk,
    "error in bracket structure",
    "error!",
    "lack '('",
    "lack ')'",
    " '*' not here",
    " '/' not here",
    "divide by zero",
    "expression must have at least 1 number or variable",
    "extra minus",
    "extra plus",
    "extra multiply",
    "extra divide",
    "operator must be before bracket",
    "operator must be after bracket",
    "the example can't start from ')'",
    "unknown variable: ",
    "empty brackets ",
    "operator can't be before closing bracket",
    "there should be at least 1 number or var. in brackets",
    "misusing '^' ",
    "maximum quantity of variables - 100",
    "there can be only one '=' in appropriation operation",
    "variable name must be only of letters and digits",
    "variable name must start with a letter",
    "meaning of this variable mustn't be changed",
    "unknown symbol: ",
    "unknown function: ",
    "parametr for arcsin and arccos must be in interval [-1,1]",
    "catangens in zero is indefinite",
    "factorial argument must be >0 or =0",
    "factorial argument must be integer",
    "logoriphm argument must be >0",
    "sq.root argument must be >0 or =0",
    "zero has no reverse number",
    "loading data error!",
    "a symbol must be before variable or constant",
    "maximum quantitiy of functions - 100",
    "variable name mustn't be more then 9 symbols",
    "incorrect number",
    "ArcCosh argument mast be >1 or =1",
    "ArcTanh argument must be in interval (-1,1)",
    "ArcCoth argument must be >1 or <-1",
    "floating point overflow",
    "floating point division by zero",
    "invalid floating point operation",
    "command line is longer than 100 characters",
};

// Cuts what does not fit instead of overflowing: with 90 of the 96 bytes used, a ten-byte text
// adds six. No terminator is written, so the size alone marks the end.
void Append(MessageText& m, std::string_view s) {
    const int room = static_cast<int>(sizeof m.data) - m.size;
    const int n = static_cast<int>(s.size()) < room ? static_cast<int>(s.size()) : room;
    std::memcpy(m.data + m.size, s.data(), static_cast<std::size_t>(n));
    m.size += n;
}

}  // namespace

// The code is the index into kMessages, so the table must keep the order of the enum. A code
// outside it gives an empty text.
MessageText MessageOf(ErrorCode code) {
    MessageText m{};
    if (code < 0 || code > kLastErrorCode) return m;
    Append(m, kMessages[code]);
    if (code == kUnknownVariable || code == kUnknownFunction) {
        // The length is bounded in case the name fills the field. Code 16 with the name abc gives
        // "unknown variable: abc".
        Append(m, std::string_view(report.ident, strnlen(report.ident, kIdentSize)));
    } else if (code == kUnknownSymbol) {
        Append(m, std::string_view(report.errorChar, strnlen(report.errorChar, sizeof report.errorChar - 1)));
    }
    return m;
}

void ReportError(ErrorCode code) {
    // With the dialog flag set but no dialog line, nothing is shown; there is no fallback to the
    // main line.
    StatusLine* line = report.reportToFunctionDialog ? report.functionDialogStatus : report.mainStatus;
    if (!line) return;
    // Every calculated line says OK: it needs no message built.
    if (code == kOk) {
        line->SetText(kStatusOk);
        return;
    }
    // The view points into a temporary that dies after this statement, so SetText must copy any
    // text it keeps.
    line->SetText(MessageOf(code).View());
}

// Goes to the main line even while the dialog flag is set.
void ShowStatus(std::string_view text) {
    if (report.mainStatus) report.mainStatus->SetText(text);
}

void SetErrorCode(ErrorCode code) { report.errorCode = code; }

// The code is stored even when there is no line to show it on, so callers can still test it.
void RaiseError(ErrorCode code) {
    report.errorCode = code;
    ReportError(code);
}

}  // namespace vorbex
