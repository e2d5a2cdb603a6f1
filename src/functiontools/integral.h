// The definite integral of a function of x.
#pragma once

#include <string>

#include "functiontools/function.h"

namespace vorbex {

struct IntegralResult {
    bool ok = false;
    long double value = 0;
    // An estimate never below the true error: about 1e-18 of the integral of
    // |f| where f is smooth; more where the last bit of x moves f (cos(x) near
    // 1e6), up to 1e-8 of the value where x cannot come closer to a singular
    // point than its last bit (1/sqrt(1-x) at 1). It covers the quadrature,
    // not digits the formula itself loses (1-cos(x) near 0). List only the
    // digits it supports.
    long double error = 0;
    long evaluations = 0;
    std::string fault;  // when !ok: divergent, undefined on part of the range, or not accurate enough
};

// The integral from `from` to `to`; either may be infinite, from > to gives
// the negative, from == to gives 0. The ends are never evaluated; a point
// inside where f is undefined but defined on both sides (sin(x)/x at 0) is
// made an end.
IntegralResult Integrate(const FunctionOfX& f, long double from, long double to);

}  // namespace vorbex
