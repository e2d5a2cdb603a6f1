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

// The sizes of the window icon, the ones window managers ask for.
inline constexpr int kEmblemIconSizes[] = {16, 24, 32, 48, 64};

// The window icon, from the pixels drawn when the program was built
// (emblemicon.cpp): drawing them at start-up would page in the painter's
// path and stroke code, a third of a MiB, for nothing else.
QIcon EmblemIcon();

// The emblem as a standalone SVG document.
QString EmblemSvg();

}  // namespace vorbex
