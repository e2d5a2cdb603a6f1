// The colours of the program's own design, in one place: the emblem and the
// About box are drawn in these whatever the desktop theme is; elsewhere the
// theme decides, and a warning only picks the red that reads on its background.
#pragma once

#include <QColor>
#include <QPalette>

namespace vorbex::platform {

inline const QColor kDesignPanel(192, 192, 168);  // the About box and the emblem's ring
inline const QColor kDesignMaroon(128, 0, 0);
// Text on the fixed panel, and dialog captions, never take a dark theme's light colour.
inline const QColor kDesignInk(Qt::black);
inline const QColor kDesignWarning(Qt::red);  // a dialog's check messages, on a light theme

// The red of a warning text on `palette`'s window background: the design's on a
// light background, a light red on a dark one, so it reads on both.
inline QColor WarningColour(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() >= 128 ? kDesignWarning : QColor(255, 128, 128);
}

}  // namespace vorbex::platform
