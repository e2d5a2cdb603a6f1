// What a screen reader would announce for each control of a window.
#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace vorbex::testing {

inline QString AccessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// The controls the keyboard can reach in `window` that have no accessible
// name, each as its class and object name. The editors inside combo boxes and
// spin boxes are announced through their owners, so they are left out.
inline QStringList UnnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // A combo box's drop-down list is a window of its own, announced by the combo box.
        if (widget->window() != window) continue;
        if (widget->isHidden() || widget->focusPolicy() == Qt::NoFocus || widget->focusProxy()) continue;
        QWidget* owner = widget->parentWidget();
        if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)) continue;
        if (AccessibleName(widget).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName();
    }
    return unnamed;
}

}  // namespace vorbex::testing
