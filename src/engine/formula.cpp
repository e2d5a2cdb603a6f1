/*
 * Scans a function body with the engine's shared primer and token stream, with a lone x standing
 * for a value, then syntax-checks the tokens.
 */
#include "engine/formula.h"

#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"

namespace vorbex {

ErrorCode CheckFormula(std::string_view text) {
    report.reportToFunctionDialog = true;
    engine.scanPos = 0;
    LoadPrimer(text.data(), static_cast<int>(text.size()));
    // TokenizeBody stops at its first token if an old code remains.
    report.errorCode = kOk;
    TokenizeBody();
    if (report.errorCode) {
        ReportError(report.errorCode);
    } else {
        CheckSyntax();
        if (report.errorCode) ReportError(report.errorCode);
    }
    report.reportToFunctionDialog = false;
    return report.errorCode;
}

}  // namespace vorbex
