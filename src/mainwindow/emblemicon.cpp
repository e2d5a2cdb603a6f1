#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "mainwindow/emblem.h"
#include "mainwindow/emblempixels.h"

namespace vorbex {

QIcon EmblemIcon() {
    QIcon icon;
    for (int i = 0; i < kEmblemPixelCount; ++i) {
        const EmblemPixels& pixels = kEmblemPixels[i];
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size, pixels.size * 4,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace vorbex
