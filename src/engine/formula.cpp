#include "engine/formula.h"

#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"

namespace vorbex {

ErrorCode CheckFormula(std::string_view text) {
    engine.reportToFunctionDialog = true;
    engine.scanPos = 0;
    LoadPrimer(text.data(), static_cast<int>(text.size()));
    engine.errorCode = kOk;
    TokenizeBody();
    if (engine.errorCode) {
        ReportError(engine.errorCode);
    } else {
        CheckSyntax();
        if (engine.errorCode) ReportError(engine.errorCode);
    }
    engine.reportToFunctionDialog = false;
    return engine.errorCode;
}

}  // namespace vorbex
