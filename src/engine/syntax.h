// The syntax of a token stream, in one place: the grammar a stream that is
// walked at once holds to, and the ordered checks that give a code to a stream
// off the grammar.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace vorbex {

// Every operator stands between two operands, every name is followed by its
// bracket, and the brackets pair up. `match` gets the place of the ")" that
// closes each "(". A well-formed stream passes every check of CheckSyntax.
bool WellFormed(const TokenStream& stream, std::uint8_t* match);

// The nine neighbour checks over engine.stream, in order; each failure is
// reported at once and the last failing one's code stays.
void CheckSyntax();

}  // namespace vorbex
