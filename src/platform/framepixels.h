// The pixels of the picture Fusion draws a group box frame from, which
// make_frame_pixels reads from Qt when the program is built (the generated
// framepixels.cpp).
#pragma once

#include <cstdint>

namespace vorbex::platform {

struct FramePixels {
    int width, height;          // 0 by 0 when the Qt built with had no such picture
    const std::uint32_t* argb;  // premultiplied ARGB, row by row
};

extern const FramePixels kFusionGroupBoxFrame;

}  // namespace vorbex::platform
