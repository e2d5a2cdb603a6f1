// The zeros of a function of x on an interval.
#pragma once

#include <string>
#include <vector>

#include "functiontools/function.h"

namespace vorbex {

struct RootsResult {
    // Ascending. At each, f changes sign between it and its neighbouring
    // 80-bit value, or is 0 there, or (a touching root) |f| has a minimum of 0
    // to the precision its shape allows.
    std::vector<long double> roots;
    long evaluations = 0;
    // The most evaluations a sign change that is a root took from its two
    // samples to the 80-bit root, the shape test included.
    long mostPerBracket = 0;
    std::string fault;  // why there are none, when there are none
};

// Every x in [from, to] (either order) with f(x) = 0; a sign change across a
// pole or a jump is none.
RootsResult FindRoots(const FunctionOfX& f, long double from, long double to);

}  // namespace vorbex
