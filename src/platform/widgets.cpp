#include "platform/widgets.h"

#include <QFont>
#include <QVariant>

namespace vorbex::platform {

void SetHelpContext(QObject* object, int context) { object->setProperty("helpContext", context); }

int HelpContext(const QObject* object) { return object->property("helpContext").toInt(); }

QFont DesignFont(bool bold, int pixelHeight) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace vorbex::platform
