// Pictures the program keeps as pixels, drawn or read when it is built (the
// generated sources in build/generated/): making them at start-up would page in
// library code that nothing else then uses.
#pragma once

#include <QImage>
#include <cstdint>

namespace vorbex::platform {

struct Pixels {
    int width = 0, height = 0;            // 0 by 0 for no picture
    const std::uint32_t* argb = nullptr;  // premultiplied ARGB, row by row
};

// The picture over the kept pixels, without a copy; a null image for none.
inline QImage PixelsImage(const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    return QImage(reinterpret_cast<const uchar*>(pixels.argb), pixels.width, pixels.height, qsizetype{pixels.width} * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

// Fusion's group box frame picture, read from the Qt the program is built with
// (make_frame_pixels); none if that Qt has no such picture.
extern const Pixels kFusionGroupBoxFrame;

}  // namespace vorbex::platform
