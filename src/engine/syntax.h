#pragma once

namespace vorbex {

// The nine neighbour checks over the token stream; the last failing one's code stays.
void CheckSyntax();

}  // namespace vorbex
