// The frame a window manager puts around a top-level window, asked for before
// the window is mapped (X11's _NET_REQUEST_FRAME_EXTENTS). Qt learns the frame
// only after mapping; a window sized in outer pixels before then would be
// mapped at one size and resized at once.
#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace vorbex::platform {

// Asks the window manager to announce the frame it will give `window`, whose
// native window must exist. Does nothing off X11.
void RequestFrameExtents(QWindow* window);

// The frame announced for `window`; nothing before the window manager answers,
// off X11, or without a window manager that answers.
std::optional<QMargins> AnnouncedFrameExtents(QWindow* window);

}  // namespace vorbex::platform
