// The scanner: primer to the token stream, with names resolved and signs folded.
#pragma once

namespace vorbex {

// The text in primer from scanPos to the token stream; a code ends it.
void Tokenize();
// The same for a function body, where a lone "x" is the value of FParam1.
void TokenizeBody();

// The name at pos, which starts with a letter, as the scanner reads it: a
// value (kind kValue), a built-in function just before its "(" (kBuiltin, its
// id returned) or a user function (kUserFunction). An unknown name leaves a
// code and shows nothing.
long double ScanName(int& pos, int& kind);

}  // namespace vorbex
