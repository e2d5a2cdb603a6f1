// A top-level window with the bounds and events the windows are written against.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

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
    // The frame around the client area: the one the window manager set on the
    // window, or else Qt's, which is zero until the window manager tells.
    QMargins CurrentFrame() const;
    // The frame of the window of this one's type framed last, if any.
    std::optional<QMargins> FrameOfType() const;
    // The window manager set a frame on the window or mapped it.
    void FrameChanged();
    void ApplyOuterSizeLimits(QSize extra);
    // `framing`: the window manager has just framed the window.
    void FollowFrameChange(bool framing = false);

    QPointer<QWidget> owner_;
    // Kept in outer pixels until the window is framed with its own frame, so they
    // can be mapped again if that frame is not the one they were applied with.
    std::optional<QRect> pendingOuterBounds_;
    QMargins boundsFrame_;
    int placingTries_ = 2;  // bounds applied again where the window manager put the window elsewhere
    bool reapplying_ = false;
    bool askedForFrame_ = false;
    // The frame the window manager set: an estimate until the window is framed.
    std::optional<QMargins> frame_;
    bool frameReal_ = false;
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
