/*
 * Makes the window icon from the stored pixel squares, one pixmap per size for Qt to choose from.
 */
#include <QIcon>
#include <QPixmap>

#include "mainwindow/emblem.h"
#include "mainwindow/emblempixels.h"

namespace vorbex {

QIcon EmblemIcon() {
    QIcon icon;
    for (int i = 0; i < kEmblemPixelCount; ++i)
        icon.addPixmap(QPixmap::fromImage(platform::PixelsImage(kEmblemPixels[i])));
    return icon;
}

}  // namespace vorbex
