// A top-level window with the bounds and events the windows are written against.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QTimer;

namespace vorbex::platform {

// Outer bounds are the frame's Left, Top, Width and Height; the client area lies
// below the menu bar. The virtual hooks run at the moments their names say.
class Form : public QMainWindow {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    // Asks the window manager now for the frame it will give this window, so that
    // outer bounds and limits set before the first showing are right at once.
    // Makes the native window: window flags must be set before.
    void AskForFrame();

    // Once the display is lost, the bounds last seen.
    QRect OuterBounds() const;
    void SetOuterBounds(int left, int top, int width, int height);
    void SetOuterBounds(const QRect& bounds) {
        SetOuterBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }

    // Size limits of the outer frame, as the user may drag it.
    void SetOuterSizeLimits(QSize minimum, QSize maximum);

    // Keeps the window above `owner` and out of the taskbar: the window system
    // is told it is transient for `owner` (a widget parent would make its
    // bounds the owner's). Takes effect at the next showing after the owner's first.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    // Runs `then` once, just after the shown window's first frame is on the screen (or
    // after half a second if the window system never shows it): work the user cannot
    // see yet need not keep the window from appearing.
    void WhenOnScreen(std::function<void()> then);

    // Where the toolkit draws the frame itself (Wayland), it is known as soon as the window
    // is shown, before its first frame: bounds given before are applied in outer pixels at once.
    void setVisible(bool visible) override;

protected:
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    virtual void FormHide() {}
    virtual void FormResize() {}
    // True while bounds given before the frame was known wait to be applied again.
    bool AwaitingFrame() const { return pendingOuterBounds_.has_value(); }

    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Width and height the frame adds to the widget: the announced frame's, or else
    // Qt's, which is zero until the window manager tells.
    QSize FrameExtra(const std::optional<QMargins>& announced) const;
    // The frame the window manager announced, while Qt does not know the real one yet.
    std::optional<QMargins> AnnouncedFrame() const;
    // Whether Qt knows the window's frame; stays true once it does.
    bool FrameKnown() const;
    // The window manager's answer to AskForFrame, whenever it comes.
    void FrameAnnounced(std::optional<QMargins> frame);
    void ApplyOuterSizeLimits(QSize extra);
    void FollowFrameChange();
    // The frame may become known without any event for the window; look again
    // for a short while so bounds given before then are applied in outer pixels.
    void WatchForFrame();

    QPointer<QWidget> owner_;
    // Kept in outer pixels, so they can be mapped again once the frame is known.
    std::optional<QRect> pendingOuterBounds_;
    QSize boundsFrameExtra_;
    QTimer* frameTimer_ = nullptr;  // see WatchForFrame
    int frameChecksLeft_ = 0;
    // The frame the window manager announced, until Qt knows the real one.
    bool askedForFrame_ = false;
    mutable bool frameKnown_ = false;
    std::optional<QMargins> announcedFrame_;
    // The outer bounds last seen, for when the display is gone.
    std::optional<QRect> knownOuterBounds_;
    QSize outerMinimum_;
    QSize outerMaximum_;
    QSize appliedFrameExtra_;
    bool hasOuterLimits_ = false;
};

// The screen's size in pixels.
QSize ScreenSize();
// The part of the screen holding the centre of `bounds` (else of the first screen) that
// windows may cover, without its panels; empty when there is no screen, or where the
// compositor places every window itself (Wayland).
QRect AvailableArea(const QRect& bounds);
// Whether windows are shown on Wayland, where the compositor places them and the
// program cannot learn their places.
bool OnWayland();

}  // namespace vorbex::platform
