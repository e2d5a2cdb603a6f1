// Floating-point faults end a request as an enabled trap would: at the first
// faulting operation, with a code that names the fault.
#pragma once

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "engine/state.h"

namespace vorbex {

// Overflow gives an infinity and an invalid operation a NaN; both are caught
// on the result, so nothing depends on the compiler keeping the FPU flags.
// One comparison passes every finite result; a NaN fails it too.
inline long double Checked(long double r) {
    if (std::fabs(r) <= std::numeric_limits<long double>::max()) [[likely]]
        return r;
    report.errorCode = std::isnan(r) ? kFloatInvalid : kFloatOverflow;
    return 0;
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

// "+" or "-" and "*" or "/" by their token values. Inlined: a call would pass
// the three values through memory.
[[gnu::always_inline]] inline long double CheckedSum(long double result, long double op, long double v) {
    return Checked(op == kPlus ? result + v : result - v);
}

[[gnu::always_inline]] inline long double CheckedProduct(long double result, long double op, long double v) {
    if (op == kMul) return Checked(result * v);
    if (v == 0) {
        report.errorCode = kDivideByZero;
        return 0.0L;
    }
    return Checked(result / v);
}

// "^" in extended precision; 0 to a negative power divides by zero.
long double CheckedPower(long double base, long double exponent);

}  // namespace vorbex
