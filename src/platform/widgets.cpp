#include "platform/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QLineEdit>
#include <QVariant>

namespace vorbex::platform {

namespace {

// Keeps its selection while the menu bar has the keyboard, as it does while a menu
// is open: a selected text is there to be replaced by what is typed next.
class LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* e) override {
        if (e->reason() != Qt::MenuBarFocusReason) return QLineEdit::focusOutEvent(e);
        QFocusEvent toMenu(e->type(), Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&toMenu);
    }
};

}  // namespace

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
    if (parent->font() == desktop) return new LineEdit(parent);
    // The desktop's font comes back at once, though as one the program set: a later
    // change of the desktop's font no longer reaches the standard dialogs.
    QApplication::setFont(parent->font());
    auto* edit = new LineEdit(parent);
    QApplication::setFont(desktop);
    return edit;
}

}  // namespace vorbex::platform
