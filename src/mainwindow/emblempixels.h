// The window icon's pixels, which make_icons draws from the emblem when the
// program is built (the generated emblempixels.cpp).
#pragma once

#include <cstdint>

namespace vorbex {

struct EmblemPixels {
    int size;                   // a square of size × size pixels
    const std::uint32_t* argb;  // premultiplied ARGB, row by row
};

extern const EmblemPixels kEmblemPixels[];
extern const int kEmblemPixelCount;

}  // namespace vorbex
