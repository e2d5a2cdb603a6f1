// Error codes, their messages, and the status line they are shown on.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorbex {

using ErrorCode = std::int32_t;

// The codes the engine and the tables raise; their texts are in errors.cpp.
enum : ErrorCode {
    kOk = 0,
    kBracketStructure = 1,
    kGeneralError = 2,
    kLackOpen = 3,
    kLackClose = 4,
    kMultiplyNotHere = 5,
    kDivideNotHere = 6,
    kDivideByZero = 7,
    kNoOperand = 8,
    kExtraMinus = 9,
    kExtraPlus = 10,
    kExtraMultiply = 11,
    kExtraDivide = 12,
    kOperatorBeforeBracket = 13,
    kOperatorAfterBracket = 14,
    kStartsWithClose = 15,
    kUnknownVariable = 16,
    kEmptyBrackets = 17,
    kOperatorBeforeClose = 18,
    kNothingInBrackets = 19,
    kMisusedPower = 20,
    kTooManyVariables = 21,
    kTooManyEquals = 22,
    kNameNotAlphanumeric = 23,
    kNameNotLetterFirst = 24,
    kProtectedName = 25,
    kUnknownSymbol = 26,
    kUnknownFunction = 27,
    kArcSinDomain = 28,
    kCotangentOfZero = 29,
    kFactorialNegative = 30,
    kFactorialNotInteger = 31,
    kLogDomain = 32,
    kSqrtDomain = 33,
    kNoReciprocal = 34,
    kLoadingData = 35,
    kAdjacentValues = 36,
    kTooManyFunctions = 37,
    kNameTooLong = 38,
    kIncorrectNumber = 39,
    kArcCoshDomain = 40,
    kArcTanhDomain = 41,
    kArcCothDomain = 42,
    // Beyond the classic table: faults the hardware would have trapped,
    // and a command text the engine cannot hold.
    kFloatOverflow = 43,
    kFloatDivideByZero = 44,
    kFloatInvalid = 45,
    kCommandTooLong = 46,
};

constexpr ErrorCode kLastErrorCode = kCommandTooLong;

// A message built without touching the heap, so a failing request allocates nothing.
struct MessageText {
    char data[96];
    int size;
    std::string_view View() const { return {data, static_cast<std::size_t>(size)}; }
};

// A single-text status line; the windows and the console provide their own.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void SetText(std::string_view text) = 0;
};

constexpr int kIdentSize = 10;

// The code of the request under way and where its message goes. Everything
// above this file raises and reports through it; not reentrant, like the engine.
struct ErrorReport {
    ErrorCode errorCode = kOk;
    char ident[kIdentSize + 1] = {};  // the name for 16 and 27; one more byte keeps ten letters terminated
    char errorChar[5] = {};           // the character for 26: one UTF-8 character
    bool reportToFunctionDialog = false;
    StatusLine* mainStatus = nullptr;
    StatusLine* functionDialogStatus = nullptr;
};

extern ErrorReport report;

// Points one of the report's status lines (report.mainStatus or
// report.functionDialogStatus) at `line` while it lives, and back at the line
// before on every path out.
class StatusRedirect {
public:
    StatusRedirect(StatusLine*& target, StatusLine* line) : target_(target), previous_(target) { target = line; }
    ~StatusRedirect() { target_ = previous_; }
    StatusRedirect(const StatusRedirect&) = delete;
    StatusRedirect& operator=(const StatusRedirect&) = delete;

private:
    StatusLine*& target_;
    StatusLine* previous_;
};

// The code's text; codes 16 and 27 carry the scanned name, 26 the offending character.
MessageText MessageOf(ErrorCode code);

// Shows MessageOf(code) on the function dialog's line while a formula check runs,
// else on the main line. Leaves errorCode alone.
void ReportError(ErrorCode code);

// Sets errorCode and reports it.
void RaiseError(ErrorCode code);

// Sets errorCode without showing anything, as before a request.
void SetErrorCode(ErrorCode code);

// The program's own texts for the main status line, spelled once.
inline constexpr std::string_view kStatusOk = "OK";
inline constexpr std::string_view kSavingError = "Saving error!";

// Writes a text of the program's own (such as kStatusOk or kSavingError) on the main status line.
void ShowStatus(std::string_view text);

}  // namespace vorbex
