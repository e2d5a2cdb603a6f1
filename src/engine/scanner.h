// The scanner: primer to the token stream, with names resolved and signs folded.
#pragma once

namespace vorbex {

// The text in primer from scanPos to the token stream; a code ends it.
void Tokenize();
// The same for a function body, where a lone "x" is the value of FParam1.
void TokenizeBody();

}  // namespace vorbex
