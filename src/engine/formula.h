#pragma once

#include <string>
#include <string_view>

#include "base/errors.h"

namespace vorbex {

// Scans and syntax-checks a function body without evaluating it; messages go to
// the function dialog's status line. Returns the last code found, 0 when acceptable.
ErrorCode CheckFormula(std::string_view text);

// The longest formula the Add Function dialog takes.
constexpr int kFormulaLimit = 98;

// What the Add Function dialog says of a formula, or "" when it is acceptable.
// Shows nothing and leaves the error report as it was.
std::string FormulaFault(std::string_view formula);

}  // namespace vorbex
