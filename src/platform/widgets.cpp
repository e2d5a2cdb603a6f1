#include "platform/widgets.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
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

QLineEdit* NewLineEdit(QWidget* parent) {
    const QFont desktop = QApplication::font();
    if (parent->font() == desktop) return new QLineEdit(parent);
    // The desktop's font comes back at once, though as one the program set: a later
    // change of the desktop's font no longer reaches the standard dialogs.
    QApplication::setFont(parent->font());
    auto* edit = new QLineEdit(parent);
    QApplication::setFont(desktop);
    return edit;
}

}  // namespace vorbex::platform
