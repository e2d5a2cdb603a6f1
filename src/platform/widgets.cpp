#include "platform/widgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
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

bool StyleSheetInForce() { return !qApp->styleSheet().isEmpty(); }

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
    if (StyleSheetInForce()) widget->setStyleSheet(QStringLiteral("* { color: %1; }").arg(colour.name()));
}

bool OpenPopupMenuByKey(QWidget* widget, const QKeyEvent& key) {
    if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::ShiftModifier) return false;
    // At the current item's place, which a scroll area gives in its viewport's pixels.
    QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (const auto* area = qobject_cast<QAbstractScrollArea*>(widget)) at = area->viewport()->mapTo(widget, at);
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &open);
    return true;
}

}  // namespace vorbex::platform
