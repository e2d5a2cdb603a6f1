// What Qt names differently: help contexts on widgets and actions, and the design font.
#pragma once

#include <QFont>

class QObject;

namespace vorbex::platform {

// Help contexts ride on widgets and actions as a property, where F1 finds them.
void SetHelpContext(QObject* object, int context);
int HelpContext(const QObject* object);

// The design font ("MS Sans Serif", height -13): the desktop's sans-serif at 13 pixels.
QFont DesignFont(bool bold = false, int pixelHeight = 13);

}  // namespace vorbex::platform
