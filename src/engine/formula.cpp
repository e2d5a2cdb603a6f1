/*
 * Vets a function body by running the scanner, then the syntax check, on the engine's shared
 * state, whose scan position and tokens it overwrites.
 */
#include "engine/formula.h"

#include "engine/engine.h"
#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"

namespace vorbex {

ErrorCode CheckFormula(std::string_view text) {
    report.reportToFunctionDialog = true;
    engine.scanPos = 0;
    LoadPrimer(text.data(), static_cast<int>(text.size()));
    report.errorCode = kOk;
    TokenizeBody();
    if (report.errorCode) {
        ReportError(report.errorCode);
    } else {
        // Reached only after a clean scan, so a scanning error keeps its code.
        CheckSyntax();
        if (report.errorCode) ReportError(report.errorCode);
    }
    report.reportToFunctionDialog = false;
    return report.errorCode;
}

std::string FormulaFault(std::string_view formula) {
    if (formula.empty()) return "empty formula";
    if (formula.size() > static_cast<std::size_t>(kFormulaLimit))
        return "formula longer than " + std::to_string(kFormulaLimit) + " characters";
    const QuietEvaluation quiet;
    // Held in a local because the error report gets its earlier contents back when quiet is
    // destroyed.
    const ErrorCode code = CheckFormula(formula);
    return code == kOk ? std::string() : std::string(MessageOf(code).View());
}

}  // namespace vorbex
