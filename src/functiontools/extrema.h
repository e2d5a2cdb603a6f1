// The local minima and maxima of a function of x on an interval.
#pragma once

#include <string>
#include <vector>

#include "functiontools/function.h"

namespace vorbex {

struct Extremum {
    bool maximum = false;
    long double x = 0;  // to about 1e-9 relative, as far as a flat top allows
    long double y = 0;  // f(x), to every listed digit
    // How far the true x may be: where f's rise from the top is lost in its
    // rounding, from the curvature seen at the shape test's points.
    long double xError = 0;
};

struct ExtremaResult {
    std::vector<Extremum> extrema;  // ascending in x
    long evaluations = 0;
    std::string fault;  // why there are none, when there are none
};

// Each local minimum and maximum inside (from, to) (either order).
ExtremaResult FindExtrema(const FunctionOfX& f, long double from, long double to);

}  // namespace vorbex
