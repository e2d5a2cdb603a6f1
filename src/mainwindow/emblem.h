// The program's emblem, a ring with a "V" over an equals sign: one description
// drawn as pixels (the window icon, the About box) and written as SVG (the icon
// that is installed for the desktop).
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class QPainter;

namespace vorbex {

// Draws the emblem into the square (0, 0, size, size).
void PaintEmblem(QPainter& painter, int size);

// The emblem on a transparent square of `size` pixels.
QImage EmblemImage(int size);

// The window icon: the emblem at the sizes window managers ask for.
QIcon EmblemIcon();

// The emblem as a standalone SVG document.
QString EmblemSvg();

}  // namespace vorbex
