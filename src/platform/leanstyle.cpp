/*
 * Two pictures are kept from being read at start-up. An extension icon asked for without a style
 * option is wrapped in an engine that fetches the real one when a paint, pixmap or size request
 * first needs it. The group box frame is painted from built-in pixels if the constructor found a
 * matching style and Qt version. A null frame_ is what sends that drawing back to the base style.
 */
#include "platform/leanstyle.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QVersionNumber>
#include "platform/pixels.h"

namespace vorbex::platform {

namespace {

// The style's icon, made on first use.
class LazyStandardIcon : public QIconEngine {
public:
    LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Asked before anything is drawn; answering it must not make the icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("vorbex.lazy"); }
    // The copy starts without the fetched icon and fetches its own on first use, so copying loads
    // nothing.
    QIconEngine* clone() const override { return new LazyStandardIcon(style_, which_); }

private:
    const QIcon& Icon() {
        if (!made_) {
            made_ = true;
            // The style may have been replaced since; the application's then answers.
            QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon icon_;
};

}  // namespace

LeanStyle::LeanStyle(const QString& baseKey) : QProxyStyle(baseKey) {
    // The frame is drawn as Qt 6.4's Fusion draws it; other versions draw their own.
    const QVersionNumber qt = QLibraryInfo::version();
    // The version compared is that of the Qt library running, which may differ from the one
    // compiled against. An empty built-in picture leaves frame_ null as well.
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 && qt.majorVersion() == 6 &&
        qt.minorVersion() == 4)
        frame_ = QPixmap::fromImage(PixelsImage(kFusionGroupBoxFrame));
}

QIcon LeanStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton && !option) return QIcon(new LazyStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void LeanStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element == PE_FrameGroupBox && !frame_.isNull()) {
        DrawGroupBoxFrame(option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// With a font 16 high and an indicator 13 high, a titled or checkable box starts its frame 3 + 16
// = 19 pixels down; one with neither title nor check box starts it at 3. A widget that is no group
// box, or a null one, counts as titled.
void LeanStyle::DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    // Fusion's frame starts below the title, or a little below the top when there is none.
    constexpr int kTopMargin = 3;
    int top = kTopMargin;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
    // The outer 6 pixels of the picture are its border: corners keep their size, while edges and
    // centre stretch to fill the rectangle.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), frame_);
}

}  // namespace vorbex::platform
