// Floating-point faults end a request as an enabled trap would: at the first
// faulting operation, with a code that names the fault.
#pragma once

#include <cmath>

#include "base/errors.h"
#include "engine/state.h"

namespace vorbex {

// Overflow gives an infinity and an invalid operation a NaN; both are caught
// on the result, so nothing depends on the compiler keeping the FPU flags.
inline long double Checked(long double r) {
    if (std::isnan(r)) {
        report.errorCode = kFloatInvalid;
        return 0;
    }
    if (std::isinf(r)) {
        report.errorCode = kFloatOverflow;
        return 0;
    }
    return r;
}

inline long double CheckedDivide(long double num, long double den) {
    if (den == 0) {
        report.errorCode = kFloatDivideByZero;
        return 0;
    }
    return Checked(num / den);
}

inline long double CheckedLog(long double a) {
    if (a == 0) {
        report.errorCode = kFloatDivideByZero;
        return 0;
    }
    if (a < 0) {
        report.errorCode = kFloatInvalid;
        return 0;
    }
    return Checked(std::log(a));
}

// "^" in extended precision; 0 to a negative power divides by zero.
long double CheckedPower(long double base, long double exponent);

}  // namespace vorbex
