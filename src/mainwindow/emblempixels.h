// The window icon's pixels, which make_icons draws from the emblem when the
// program is built (the generated emblempixels.cpp), one square per size.
#pragma once

#include "platform/pixels.h"

namespace vorbex {

extern const platform::Pixels kEmblemPixels[];
extern const int kEmblemPixelCount;

}  // namespace vorbex
