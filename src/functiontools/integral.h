// The definite integral of a function of x.
#pragma once

#include <string>

#include "functiontools/function.h"

namespace vorbex {

struct IntegralResult {
    bool ok = false;
    long double value = 0;
    long double error = 0;  // an estimate never below the true error
    long evaluations = 0;
    std::string fault;  // when !ok: divergent, undefined on part of the range, or not accurate enough
};

// The integral from `from` to `to`; either may be infinite, from > to gives
// the negative, from == to gives 0. The ends are never evaluated.
IntegralResult Integrate(const FunctionOfX& f, long double from, long double to);

}  // namespace vorbex
