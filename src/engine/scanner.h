// The scanner: primer to the token stream, with names resolved and signs folded.
#pragma once

namespace vorbex {

// The text in primer from scanPos to the token stream; a code ends it.
void Tokenize();
// The same for a function body, where a lone "x" is the value of FParam1.
void TokenizeBody();

// A command's text from scanPos, scanned and walked in one pass when it is
// well formed and calls no user function: the scanner's tokens, the
// grammar's checks and the walk's steps and results, without the token
// stream. False, with no code raised and nothing shown, for any other text,
// or when a step raises a code, so that the request takes the stream's way.
bool EvaluateInOnePass(long double& value);

}  // namespace vorbex
