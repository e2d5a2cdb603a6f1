#include "platform/form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLibraryInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>
#include <map>
#include <utility>

#include "platform/signals.h"
#include "platform/windowframe.h"

namespace vorbex::platform {

namespace {

// The frame of the window framed last: for a window whose own request went unanswered,
// the likeliest frame it will get.
std::optional<QMargins> lastRealFrame;
// The frame of the window of each type (main window, tool window) framed last: what the window
// manager gives a window of that type, where its announcement may be a main window's frame for
// every window (metacity's, whose tool windows have a lower title bar).
std::map<Qt::WindowType, QMargins> framesByType;

// Whether `frame` can be the frame of a window `outer` in size: within it, not past it.
bool FitsWindow(const QMargins& frame, QSize outer) {
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           frame.left() + frame.right() < outer.width() && frame.top() + frame.bottom() < outer.height();
}

}  // namespace

Form::Form(QWidget* parent) : QMainWindow(parent) {}

void Form::AskForFrame() {
    winId();  // the request names the native window
    askedForFrame_ = RequestFrameExtents(windowHandle(), [this] { FrameChanged(); });
}

void Form::FrameChanged() {
    QWindow* window = windowHandle();
    const bool framed = WindowFramed(window);
    const std::optional<QMargins> announced = AnnouncedFrameExtents(window);
    if (announced) {
        // An answer that cannot be right is no frame at all: the stored bounds stay as they are.
        const QSize outer = pendingOuterBounds_ ? pendingOuterBounds_->size() : OuterBounds().size();
        frame_ = FitsWindow(*announced, outer) ? *announced : QMargins();
        // Until the window is framed itself, one of its type that was tells better.
        if (!framed) frame_ = FrameOfType().value_or(*frame_);
    }
    // A window manager may set the frame only after mapping the window. Where it sets none,
    // Qt's guess from the window's parents may take in a drop shadow or more: the stored
    // bounds are then the window's own.
    const bool setsNone = framed && !announced && !WindowManagerSetsFrames();
    if (setsNone) frame_ = QMargins();
    if (framed && (announced || setsNone)) {
        frameReal_ = true;
        if (frame_) {
            lastRealFrame = frame_;
            framesByType[windowType()] = *frame_;
        }
    }
    FollowFrameChange(framed);
}

std::optional<QMargins> Form::FrameOfType() const {
    const auto found = framesByType.find(windowType());
    if (found == framesByType.end()) return std::nullopt;
    return found->second;
}

QRect Form::OuterBounds() const {
    // Nothing more can be learnt once the display is gone.
    if (DisplayLost() && knownOuterBounds_) return *knownOuterBounds_;
    // Where the window is being put; the toolkit may not know yet where it is.
    if (pendingOuterBounds_ && askedForFrame_) return *pendingOuterBounds_;
    return geometry().marginsAdded(CurrentFrame());
}

QMargins Form::CurrentFrame() const {
    if (frame_) return *frame_;
    // Qt's guesses from the window's parents while the window manager frames it.
    if (askedForFrame_ && !frameReal_) return {};
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void Form::SetOuterBounds(int left, int top, int width, int height) {
    const QMargins frame = CurrentFrame();
    // The client's own place and size: the window manager keeps the client where it is
    // asked to be, whatever frame it then puts around it.
    setGeometry(left + frame.left(), top + frame.top(), qMax(0, width - frame.left() - frame.right()),
                qMax(0, height - frame.top() - frame.bottom()));
    // Kept until the window stands there with its own frame (a window manager may put it
    // elsewhere when it frames it), or every start would move the window. Off X11 the
    // toolkit learns the frame as the window is shown.
    const bool awaiting = askedForFrame_ ? !frameReal_ || reapplying_ : !isVisible();
    if (awaiting) {
        pendingOuterBounds_ = QRect(left, top, width, height);
        boundsFrame_ = frame;
    } else {
        pendingOuterBounds_.reset();
    }
    knownOuterBounds_ = OuterBounds();
}

void Form::SetOuterSizeLimits(QSize minimum, QSize maximum) {
    outerMinimum_ = minimum;
    outerMaximum_ = maximum;
    hasOuterLimits_ = true;
    const QMargins frame = CurrentFrame();
    ApplyOuterSizeLimits({frame.left() + frame.right(), frame.top() + frame.bottom()});
}

void Form::ApplyOuterSizeLimits(QSize extra) {
    appliedFrameExtra_ = extra;
    // Qt 6.4 hands the compositor the client's limits, while the compositor applies them
    // to the window with its frame; later versions add the frame themselves.
    if (OnWayland() && QLibraryInfo::version() < QVersionNumber(6, 5)) extra = QSize(0, 0);
    const auto client = [&extra](QSize outer) {
        return QSize(qBound(0, outer.width() - extra.width(), QWIDGETSIZE_MAX),
                     qBound(0, outer.height() - extra.height(), QWIDGETSIZE_MAX));
    };
    setMinimumSize(client(outerMinimum_));
    setMaximumSize(client(outerMaximum_));
}

bool Form::event(QEvent* e) {
    const bool handled = QMainWindow::event(e);
    switch (e->type()) {
        case QEvent::WindowActivate: FormActivate(); break;
        case QEvent::WindowDeactivate: FormDeactivate(); break;
        case QEvent::Show:
            // Sent before the window is mapped, while the window manager can still be told.
            if (owner_ && owner_->windowHandle() && windowHandle()) {
                windowHandle()->setTransientParent(owner_->windowHandle());
                KeepOutOfTaskbar(windowHandle());
                // The user goes on typing in the owner.
                MapWithoutFocus(windowHandle());
            }
            // Mapped right after this: with the frame still unannounced it would appear at one size
            // and change at once.
            if (askedForFrame_ && !frameReal_) {
                std::optional<QMargins> frame = FrameOfType();
                if (!frame && !frame_) {
                    frame = AwaitFrameExtents(windowHandle());
                    if (!frame) frame = lastRealFrame;
                    // The owner's frame, which the window manager may be about to set.
                    if (!frame && owner_ && owner_->windowHandle()) frame = FrameOfFramed(owner_->windowHandle());
                }
                if (frame) frame_ = FitsWindow(*frame, OuterBounds().size()) ? *frame : QMargins();
            }
            // Off X11 the toolkit learns the frame only with the first move or resize.
            if (askedForFrame_) FollowFrameChange();
            break;
        case QEvent::Move:
        case QEvent::Resize: FollowFrameChange(); break;
        default: return handled;
    }
    knownOuterBounds_ = OuterBounds();
    return handled;
}

// Bounds and limits are in outer pixels: mapped again when the frame turns out otherwise
// than they were applied with, and once more where the window manager, framing the
// window, put it elsewhere.
void Form::FollowFrameChange(bool framing) {
    const QMargins frame = CurrentFrame();
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (hasOuterLimits_ && extra != appliedFrameExtra_) ApplyOuterSizeLimits(extra);
    if (!pendingOuterBounds_) return;
    const QRect bounds = *pendingOuterBounds_;
    // Looked at as the window is framed only: the toolkit learns some moves in steps.
    const bool misplaced =
        framing && frameReal_ && placingTries_ > 0 && isVisible() && geometry() != bounds.marginsRemoved(frame);
    if (frame != boundsFrame_ || misplaced) {
        if (misplaced) --placingTries_;
        // Until the toolkit hears where the window manager put it.
        reapplying_ = true;
        SetOuterBounds(bounds);
        reapplying_ = false;
    } else if (frameReal_ || (!askedForFrame_ && isVisible())) {
        pendingOuterBounds_.reset();
    }
}

void Form::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    // Minimizing sends a spontaneous hide; only hiding the window counts.
    if (!e->spontaneous()) FormHide();
}

void Form::setVisible(bool visible) {
    QMainWindow::setVisible(visible);
    if (visible) FollowFrameChange();
}

void Form::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

namespace {

constexpr int kOnScreenLatestMs = 500;

// Lives on the window's native handle, so it dies with the window.
class OnScreenWatcher : public QObject {
public:
    OnScreenWatcher(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(kOnScreenLatestMs, this, &OnScreenWatcher::Run);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // After the event, so the window paints its first frame before `then` runs.
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, &OnScreenWatcher::Run);
        return false;
    }

    void Run() {
        if (!then_) return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

private:
    std::function<void()> then_;
};

}  // namespace

void Form::WhenOnScreen(std::function<void()> then) {
    QWindow* window = windowHandle();
    if (!window) {
        then();
        return;
    }
    auto* watcher = new OnScreenWatcher(window, std::move(then));
    if (window->isExposed()) QTimer::singleShot(0, watcher, &OnScreenWatcher::Run);
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

QRect AvailableArea(const QRect& bounds) {
    if (OnWayland()) return QRect();
    const QScreen* screen = QGuiApplication::screenAt(bounds.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace vorbex::platform
