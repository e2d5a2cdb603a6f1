// A tooltip with the whole text of a list item or grid cell that is shown cut.
#pragma once

#include <QPoint>
#include <QString>

class QAbstractItemView;
class QHelpEvent;

namespace vorbex::platform {

// The whole text of the item at `pos` (viewport coordinates) when it does not fit
// where it is shown, else an empty text.
QString CutText(const QAbstractItemView& view, QPoint pos);

// Answers a tooltip event on `view`'s viewport: the item under the pointer, when
// its text does not fit where it is shown, gets a tooltip with the whole text;
// any other place hides the tooltip. Returns true, as the event is then handled.
bool ShowCutTextTip(const QAbstractItemView& view, const QHelpEvent& event);

}  // namespace vorbex::platform
