// The application's style, without the picture reading that two of the style's
// pictures would do at start-up.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace vorbex::platform {

// Reading a PNG through the plain image reader loads every image plugin first
// (a third of a MiB, and the time to load them), and decoding one pages in the
// PNG library (another fifth). So every menu bar's extension icon is made only
// when first drawn, and Fusion's group box frame is drawn from its picture's
// pixels, read from Qt when the program is built. Everything else is the base
// style's.
class LeanStyle : public QProxyStyle {
public:
    explicit LeanStyle(const QString& baseKey);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    void DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    // Fusion's frame picture when the base style is the Qt 6.4 Fusion whose frame
    // this draws; null otherwise, and the base style draws its own.
    QPixmap frame_;
};

}  // namespace vorbex::platform
