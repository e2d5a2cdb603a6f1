#pragma once

#include <string_view>

#include "base/errors.h"

namespace vorbex {

// Scans and syntax-checks a function body without evaluating it; messages go to
// the function dialog's status line. Returns the last code found, 0 when acceptable.
ErrorCode CheckFormula(std::string_view text);

}  // namespace vorbex
