// The application's style, with the one standard icon that Qt asks for at start-up
// made only when it is first drawn.
#pragma once

#include <QProxyStyle>

namespace vorbex::platform {

// Every menu bar asks at once for the icon of the button it shows only when its
// menus do not fit; made at once, it reads the image plugins before the main
// window can appear. Everything else is the base style's.
class LazyIconStyle : public QProxyStyle {
public:
    explicit LazyIconStyle(const QString& baseKey) : QProxyStyle(baseKey) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace vorbex::platform
