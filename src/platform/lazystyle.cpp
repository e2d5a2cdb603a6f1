/*
 * A proxy style hands out the menu bar's extension icon as an engine that holds only a style and
 * the icon's number. The first call that needs a picture or its sizes goes through Icon(), which
 * fetches the real icon and keeps it. Other icons, and requests that carry a style option, go
 * straight to the base style.
 */
#include "platform/lazystyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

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
    QIconEngine* clone() const override { return new LazyStandardIcon(style_, which_); }

private:
    const QIcon& Icon() {
        if (!made_) {
            // Set before the fetch, so even an icon that comes back null is asked for just once.
            made_ = true;
            // The style may have been replaced since; the application's then answers.
            QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_);
        }
        return icon_;
    }

    // Turns null when the style is destroyed, which an icon may outlive.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon icon_;
};

}  // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    // The engine gets the base style, not this one: asked here again, it would receive another
    // lazy icon and never reach a picture.
    if (which == SP_ToolBarHorizontalExtensionButton && !option) return QIcon(new LazyStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace vorbex::platform
