// What Qt names differently: help contexts on widgets and actions, and the design font.
#pragma once

#include <QFont>
#include <QString>

class QColor;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace vorbex::platform {

// Help contexts ride on widgets and actions as a property, where F1 finds them.
void SetHelpContext(QObject* object, int context);
int HelpContext(const QObject* object);

// The design font ("MS Sans Serif", height -13): the desktop's sans-serif at 13 pixels.
QFont DesignFont(bool bold = false, int pixelHeight = 13);

// The caption of a dialog's OK button, spelled once.
inline QString OkCaption() { return QStringLiteral("OK"); }

// A line edit that keeps its selection while the menus have the keyboard, in
// `parent`'s font, loading no other font on the way: QLineEdit lays
// out its first text in the application's font before it takes its own, and loading
// a font costs start-up about two milliseconds.
QLineEdit* NewLineEdit(QWidget* parent);

// Whether a style sheet is in force: it overrides the colours widgets' palettes
// give, so fixed colours must then be given in a sheet of their own.
bool StyleSheetInForce();

// The colour of every text `widget` and its children draw, under a style sheet too.
void SetTextColour(QWidget* widget, const QColor& colour);

// Shift+F10, the popup-menu key of keyboards without a Menu key: opens `widget`'s
// popup menu as the Menu key does, at the current item. False for any other key.
bool OpenPopupMenuByKey(QWidget* widget, const QKeyEvent& key);

}  // namespace vorbex::platform
