// The engine as the rest of the program sees it: the angle unit, the length of
// a command text, one calculation and one user function at a point. The
// engine's state and its steps stay inside src/engine/.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/errors.h"
#include "tables/tables.h"

namespace vorbex {

// Bytes of a command text that are ever read.
constexpr int kCommandLimit = 100;

struct CalcResult {
    ErrorCode error = kOk;
    long double value = 0;
    std::int32_t assigned = 0;  // the number of "=" in the text
    std::int32_t varIndex = 0;
    char name[kNameSize] = {};
};

// kRad, kDeg or kGrad (engine/builtins.h); any other number reads as radians.
void SetAngleUnit(std::int32_t unit);
std::int32_t CurrentAngleUnit();

// Calculates `text`, cut to kCommandLimit bytes without splitting a UTF-8
// character, from a cleared code. The tables are only read, except that an
// assignment adds its target; the caller stores the value.
const CalcResult& CalculateText(std::string_view text);

struct FunctionValue {
    ErrorCode error = kOk;
    long double value = 0;
};

// The body of user function `index` at `x`, as a call in a text works it out:
// x goes into FParam1, the codes raised on the way are shown.
FunctionValue CalculateFunctionAt(std::int32_t index, long double x);

// The same for a body that is not in the table, such as a formula typed for
// the function tools; cut to kCommandLimit bytes.
FunctionValue CalculateFormulaAt(std::string_view formula, long double x);

// While one lives the engine shows nothing: both status lines go nowhere. At
// its end FParam1 and the error report are as they were, so that work done
// inside it (the function tools) leaves the user's session as it found it.
class QuietEvaluation {
public:
    QuietEvaluation();
    ~QuietEvaluation();
    QuietEvaluation(const QuietEvaluation&) = delete;
    QuietEvaluation& operator=(const QuietEvaluation&) = delete;

private:
    ErrorReport saved_;
    long double argument_;
};

}  // namespace vorbex
