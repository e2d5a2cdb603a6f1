#include "platform/cuttexttip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

namespace vorbex::platform {

namespace {

// The room an item's text leaves for itself: the style's margins on both sides.
constexpr int kTextMargins = 8;

}  // namespace

QString CutText(const QAbstractItemView& view, QPoint pos) {
    const QModelIndex index = view.indexAt(pos);
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    if (text.isEmpty()) return {};
    // The part of the item the viewport shows, which scrolling may have cut too.
    const QRect item = view.visualRect(index);
    const QRect shown = item.intersected(view.viewport()->rect());
    const int needed = QFontMetrics(view.font()).horizontalAdvance(text) + kTextMargins;
    return needed > shown.width() || item.left() < 0 ? text : QString();
}

bool ShowCutTextTip(const QAbstractItemView& view, const QHelpEvent& event) {
    const QString text = CutText(view, event.pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event.globalPos(), text, view.viewport(), view.visualRect(view.indexAt(event.pos())));
    }
    return true;
}

}  // namespace vorbex::platform
