// The colours of the program's own design, in one place: the emblem, the About
// box and the dialogs' texts are drawn in these whatever the desktop theme is.
#pragma once

#include <QColor>

namespace vorbex::platform {

inline const QColor kDesignPanel(192, 192, 168);  // the About box and the emblem's ring
inline const QColor kDesignMaroon(128, 0, 0);
// Text on the fixed panel, and dialog captions, never take a dark theme's light colour.
inline const QColor kDesignInk(Qt::black);
inline const QColor kDesignWarning(Qt::red);  // a dialog's check messages

}  // namespace vorbex::platform
