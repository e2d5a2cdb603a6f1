// A function of x for the tools: a stored user function's name or a formula
// typed on the spot, evaluated under the engine's rules with nothing shown.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"

namespace vorbex {

// f at one x: a value, or the code that makes x a gap (a domain error, an
// overflow, a call depth reached in nested user functions).
struct Point {
    ErrorCode error = kOk;
    long double value = 0;
    bool Defined() const { return error == kOk && std::isfinite(value); }
};

class FunctionOfX {
public:
    // `text` is a stored function's name, a built-in's ("sin" is sin(x)), or
    // else a formula of x, checked as
    // the Add Function dialog checks one. On a fault: nothing, and the message.
    static std::optional<FunctionOfX> Parse(std::string_view text, std::string& fault);

    // The function's name, or the formula as typed.
    const std::string& Label() const { return label_; }
    const std::string& Formula() const { return formula_; }

    // f(x) in the current angle unit. Leaves the session as it was (FParam1,
    // the status lines, the error code); a tool that evaluates many points
    // holds one QuietEvaluation around them instead, and calls Value.
    Point At(long double x) const;
    Point Value(long double x) const;

private:
    FunctionOfX(std::string label, std::string formula) : label_(std::move(label)), formula_(std::move(formula)) {}
    std::string label_;
    std::string formula_;
};

// An argument of a tool (a bound, a step): any expression without "=", such
// as "pi/2" or "-1e3"; with `infinite` also "inf", "+inf" and "-inf". Nothing
// is stored. On a fault: nothing, and the message.
std::optional<long double> ReadArgument(std::string_view text, bool infinite, std::string& fault);

// `value` rounded to the power of ten at or above an error bound of `error` (an integral's,
// an extremum's x),
// so that only the digits the bound leaves sure are listed: 1.2345 with 0.01
// is 1.23, 1e-21 with 1e-18 is 0. Unchanged without a bound, or where the
// rounding would fall beyond the listed digits.
long double SureValue(long double value, long double error);

}  // namespace vorbex
