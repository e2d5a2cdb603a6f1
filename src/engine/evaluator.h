// The recursive evaluator over ranges of the token stream.
#pragma once

#include <cstdint>

namespace vorbex {

// virazenie over the whole token stream; a well-formed stream is walked once
// from left to right with the same steps and results.
long double EvaluateStream();

// For the request: a well-formed stream passes every check of CheckSyntax, so
// it is evaluated at once. False, having done nothing, for any other stream.
bool EvaluateIfWellFormed(long double& value);

// <virazenie> = <term> {("+" | "-") <term>}
long double virazenie(std::int32_t first, std::int32_t count);
// <term> = <factor> {("*" | "/") <factor>}
long double term(std::int32_t first, std::int32_t count);
// <factor> = <value> | "(" <virazenie> ")" | <virazenie> {"^" <virazenie>} | <function> "(" <virazenie> ")"
long double factor(std::int32_t first, std::int32_t count);

}  // namespace vorbex
