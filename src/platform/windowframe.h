// The frame a window manager puts around a top-level window, asked for before
// the window is mapped (X11's _NET_REQUEST_FRAME_EXTENTS). Qt learns the frame
// only after mapping; a window sized in outer pixels before then would be
// mapped at one size and resized at once.
#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWindow;

namespace vorbex::platform {

// Asks the window manager to announce the frame it will give `window`, whose
// native window must exist. `answered` runs from the event loop, while `window`
// lives, each time the window manager sets the frame it announces and each time
// it maps the window. False off X11, where nothing is asked.
bool RequestFrameExtents(QWindow* window, std::function<void()> answered);

// Whether the window manager has mapped `window` since it asked: from then on the
// frame it sets is the window's own, not an estimate made for some window before.
bool WindowFramed(QWindow* window);

// The frame of `window` once the window manager has mapped it, waiting up to a second
// for a window manager that sets frames but has not set this one yet.
std::optional<QMargins> FrameOfFramed(QWindow* window);

// Whether a running window manager says it sets the frame on the windows it frames.
bool WindowManagerSetsFrames();

// Whether the connection to the X server has failed for good.
bool DisplayConnectionBroken();

// Tells the window manager, before `window` is mapped, to leave it out of the
// taskbar and the pager. To be called at each showing: a window manager drops the
// state when the window is hidden. Does nothing off X11.
void KeepOutOfTaskbar(QWindow* window);

// Has `window`, about to be mapped, say that it takes no input until it is mapped, so that
// the window manager neither gives it the focus nor, keeping the focus where it is, marks it
// as demanding attention (icewm). Does nothing off X11.
void MapWithoutFocus(QWindow* window);

// The frame announced for `window`, at one round trip to the X server; nothing
// before the window manager answers, off X11, or without a window manager that answers.
std::optional<QMargins> AnnouncedFrameExtents(QWindow* window);

// The frame announced for `window`, waiting for the answer while a running window
// manager says it answers such requests: until the manager has read the request and
// gone on without answering, at most a second, and not at all once a wait of this run
// went unanswered. Blocks the event loop; for the moment before the window is mapped,
// which must not be at a size the frame then changes.
std::optional<QMargins> AwaitFrameExtents(QWindow* window);

}  // namespace vorbex::platform
