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
#include <utility>

#include "platform/signals.h"
#include "platform/windowframe.h"

namespace vorbex::platform {

Form::Form(QWidget* parent) : QMainWindow(parent) {}

void Form::AskForFrame() {
    askedForFrame_ = true;
    winId();  // the request names the native window
    RequestFrameExtents(windowHandle(), [this] { FrameAnnounced(AnnouncedFrameExtents(windowHandle())); });
}

void Form::FrameAnnounced(std::optional<QMargins> frame) {
    if (FrameKnown() || !frame) return;
    announcedFrame_ = frame;
    FollowFrameChange();
}

QRect Form::OuterBounds() const {
    // Nothing more can be learnt once the display is gone.
    if (DisplayLost() && knownOuterBounds_) return *knownOuterBounds_;
    if (const std::optional<QMargins> frame = AnnouncedFrame()) return geometry().marginsAdded(*frame);
    return frameGeometry();
}

bool Form::FrameKnown() const {
    if (!frameKnown_ && frameGeometry() != geometry()) frameKnown_ = true;
    return frameKnown_;
}

std::optional<QMargins> Form::AnnouncedFrame() const {
    if (!announcedFrame_ || FrameKnown()) return std::nullopt;
    return announcedFrame_;
}

QSize Form::FrameExtra(const std::optional<QMargins>& announced) const {
    if (announced) return {announced->left() + announced->right(), announced->top() + announced->bottom()};
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {frame.width() - client.width(), frame.height() - client.height()};
}

void Form::SetOuterBounds(int left, int top, int width, int height) {
    // Asked once: each question unanswered is a round trip to the X server.
    const std::optional<QMargins> announced = AnnouncedFrame();
    const QSize extra = FrameExtra(announced);
    // For a window, move() places the frame's top-left corner while resize() sizes the
    // client; until Qt knows the frame, it places the client there.
    move(announced ? QPoint(left + announced->left(), top + announced->top()) : QPoint(left, top));
    resize(qMax(0, width - extra.width()), qMax(0, height - extra.height()));
    // Until the window manager has framed the window, the frame is not known: keep the
    // bounds to apply again then, or every start would grow the window by its frame.
    if (isVisible() && !extra.isNull() && !announced) {
        pendingOuterBounds_.reset();
    } else {
        pendingOuterBounds_ = QRect(left, top, width, height);
        boundsFrameExtra_ = extra;
        if (isVisible()) WatchForFrame();
    }
    knownOuterBounds_ = OuterBounds();
}

void Form::WatchForFrame() {
    if (!frameTimer_) {
        frameTimer_ = new QTimer(this);
        frameTimer_->setInterval(25);
        connect(frameTimer_, &QTimer::timeout, this, [this] {
            if (pendingOuterBounds_) FollowFrameChange();
            if (!pendingOuterBounds_ || --frameChecksLeft_ <= 0) frameTimer_->stop();
        });
    }
    if (frameTimer_->isActive()) return;
    frameChecksLeft_ = 40;  // every 25 ms for a second
    frameTimer_->start();
}

void Form::SetOuterSizeLimits(QSize minimum, QSize maximum) {
    outerMinimum_ = minimum;
    outerMaximum_ = maximum;
    hasOuterLimits_ = true;
    ApplyOuterSizeLimits(FrameExtra(AnnouncedFrame()));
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
            // Sent before the window is mapped, while the owner can still be told.
            if (owner_ && owner_->windowHandle() && windowHandle())
                windowHandle()->setTransientParent(owner_->windowHandle());
            // Mapped right after this: with the frame still unannounced it would appear at one size
            // and change at once.
            if (askedForFrame_ && !announcedFrame_ && !FrameKnown()) {
                if (const std::optional<QMargins> frame = AwaitFrameExtents(windowHandle())) announcedFrame_ = frame;
            }
            if (pendingOuterBounds_) WatchForFrame();
            FollowFrameChange();
            break;
        case QEvent::Move:
        case QEvent::Resize: FollowFrameChange(); break;
        default: break;
    }
    switch (e->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize: knownOuterBounds_ = OuterBounds(); break;
        default: break;
    }
    return handled;
}

// The window manager reports the frame only after mapping the window; bounds and limits given
// before then are in outer pixels and are mapped again.
void Form::FollowFrameChange() {
    const std::optional<QMargins> announced = AnnouncedFrame();
    const QSize extra = FrameExtra(announced);
    if (hasOuterLimits_ && extra != appliedFrameExtra_) ApplyOuterSizeLimits(extra);
    // Bounds given with an announced frame stand once the frame comes as announced.
    if (pendingOuterBounds_ && isVisible() && !extra.isNull() && extra == boundsFrameExtra_ && !announced)
        pendingOuterBounds_.reset();
    // Also while hidden when the frame was just announced: the window is resized before it is mapped.
    if (pendingOuterBounds_ && extra != boundsFrameExtra_ && (isVisible() || announced)) {
        const QRect bounds = *pendingOuterBounds_;
        pendingOuterBounds_.reset();
        SetOuterBounds(bounds);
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
