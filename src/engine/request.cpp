/*
 * Turns one command text into a value or an error code, with an optional "name=" in front choosing
 * a variable as target. CalculateText loads the text and clears the code; Calculate then finds the
 * "=", prepares the target and evaluates the rest. Position and outcome pass through the shared
 * engine and report globals, so requests must not overlap.
 */
#include "engine/request.h"

#include <cstring>

#include "engine/evaluator.h"
#include "engine/names.h"
#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

// Checks and creates the assignment target; false after reporting a code.
bool PrepareAssignment(int equals, int p, CalcResult& result) {
    const char* primer = engine.primer;
    if (equals >= 2) {
        RaiseError(kTooManyEquals);
        return false;
    }
    if (p > kNameLimit) {
        RaiseError(kNameTooLong);
        return false;
    }
    // An empty name, as in "=5", stops here too, since primer[0] is then the "=".
    if (!IsNameLetter(primer[0])) {
        RaiseError(kNameNotLetterFirst);
        return false;
    }
    for (int i = 1; i < p; ++i) {
        if (!IsNameCharacter(primer[i])) {
            RaiseError(kNameNotAlphanumeric);
            return false;
        }
    }
    std::memset(result.name, 0, sizeof result.name);
    std::memcpy(result.name, primer, static_cast<std::size_t>(p));
    if (IsConstantName(result.name)) {
        RaiseError(kProtectedName);
        return false;
    }
    result.varIndex = FindOrAddVariable(result.name);
    // A full table yields the spare slot with code 21; the request ends there.
    if (report.errorCode) return false;
    if (varTable.records[result.varIndex].kind == '1') {
        RaiseError(kProtectedName);
        return false;
    }
    // For "ab=5", p is 2 and scanning starts at 3, the "5".
    engine.scanPos = p + 1;
    return true;
}

}  // namespace

void Calculate() {
    CalcResult& result = engine.calcResult;
    result = CalcResult{};
    engine.callCount = 0;
    engine.scanPos = 0;

    int equals = 0;
    int p = 0;
    const char* const end = engine.primer + engine.primer_lenght;
    // The length bounds the search because a NUL may be part of the text.
    for (const char* at = engine.primer;
         (at = static_cast<const char*>(std::memchr(at, '=', static_cast<std::size_t>(end - at)))) != nullptr; ++at) {
        ++equals;
        p = static_cast<int>(at - engine.primer);
    }
    result.assigned = equals;

    long double value = 0;
    if (equals == 0 || PrepareAssignment(equals, p, result)) {
        // The common text needs no token stream; any other takes the stream's way.
        if (!EvaluateInOnePass(value)) {
            // The one-pass try moves its own position, so the stream still starts at scanPos.
            Tokenize();
            if (!report.errorCode && !EvaluateIfWellFormed(value)) {
                CheckSyntax();
                if (!report.errorCode) value = virazenie(0, engine.stream.tokenCount);
            }
        }
    }
    result.error = report.errorCode;
    result.value = report.errorCode ? 0 : value;
}

const CalcResult& CalculateText(std::string_view text) {
    LoadPrimer(text.data(), static_cast<int>(text.size()));
    // Calculate tests the code without clearing it first, so one left by an earlier request could
    // fail this one.
    SetErrorCode(kOk);
    Calculate();
    return engine.calcResult;
}

// Calculate does not reset the unit, so it holds for later requests.
void SetAngleUnit(std::int32_t unit) { engine.currentAngleUnit = unit; }
std::int32_t CurrentAngleUnit() { return engine.currentAngleUnit; }

}  // namespace vorbex
