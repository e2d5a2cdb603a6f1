// The calculation request: one command text in primer to a value or a code.
#pragma once

#include "engine/engine.h"

namespace vorbex {

// Reads the primer_lenght characters of primer that LoadPrimer put there; the
// caller sets errorCode to 0 first. Writes engine.calcResult whole.
void Calculate();

}  // namespace vorbex
