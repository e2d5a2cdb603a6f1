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

// A command's text from scanPos, scanned and walked in one pass when it is
// well formed and calls no user function: the scanner's tokens, the
// grammar's checks and the walk's steps and results, without the token
// stream. False, with no code raised and nothing shown, for any other text,
// or when a step raises a code, so that the request takes the stream's way.
bool EvaluateInOnePass(long double& value);

// <virazenie> = <term> {("+" | "-") <term>}
long double virazenie(std::int32_t first, std::int32_t count);
// <term> = <factor> {("*" | "/") <factor>}
long double term(std::int32_t first, std::int32_t count);
// <factor> = <value> | "(" <virazenie> ")" | <virazenie> {"^" <virazenie>} | <function> "(" <virazenie> ")"
long double factor(std::int32_t first, std::int32_t count);

}  // namespace vorbex
