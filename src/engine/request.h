// The calculation request: one command text in primer to a value or a code.
#pragma once

#include <cstdint>

#include "base/errors.h"

namespace vorbex {

struct CalcResult {
    ErrorCode error = kOk;
    long double value = 0;
    std::int32_t assigned = 0;  // the number of "=" in the text
    std::int32_t varIndex = 0;
    char name[10] = {};
};

// Reads the primer_lenght characters of primer that LoadPrimer put there; the
// caller sets errorCode to 0 first. Writes engine.calcResult whole.
void Calculate();

// Z takes Y, Y takes X, X takes value.
void PushResult(long double value);

}  // namespace vorbex
