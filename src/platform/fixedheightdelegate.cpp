/*
 * Paints plain one-line items from a cache of finished text layouts and passes the others to the
 * standard delegate. For each item, paint fills in the style option, tests it with IsPlainLine,
 * fetches the layout from Laid, lets the style draw the item without its text and then draws the
 * layout on top. The cache is keyed by text alone and holds lines of a single font.
 */
#include "platform/fixedheightdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace vorbex::platform {

namespace {

constexpr qsizetype kLaidLines = 256;

// Being left-aligned and left-to-right is also what lets Laid reuse a layout at another width,
// which its key does not include.
bool IsPlainLine(const QStyleOptionViewItem& option) {
    using Feature = QStyleOptionViewItem::ViewItemFeature;
    const auto others =
        QStyleOptionViewItem::ViewItemFeatures(Feature::HasCheckIndicator) | Feature::HasDecoration | Feature::WrapText;
    // The style draws the focus frame over the text; only the one current item has it.
    const auto drawnOver = QStyle::State(QStyle::State_Editing) | QStyle::State_HasFocus;
    return !option.text.isEmpty() && !(option.features & others) && !(option.state & drawnOver) &&
           option.direction == Qt::LeftToRight &&
           (option.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
           !option.text.contains(QLatin1Char('\n')) && !option.text.contains(QChar::LineSeparator);
}

}  // namespace

// Laid out as the style lays out an item's text, so that it draws the same pixels.
const QTextLayout& FixedHeightDelegate::Laid(const QStyleOptionViewItem& item, int width) const {
    // The cache is emptied as a whole, with no record of which line was used last; visible lines
    // are laid out again as they are painted.
    if (item.font != laidFont_ || laid_.size() >= kLaidLines) {
        laid_.clear();
        laidFont_ = item.font;
    }
    std::shared_ptr<QTextLayout>& layout = laid_[item.text];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(item.text, item.font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setTextDirection(item.direction);
        option.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
    }
    // The cache owns the layout, so the reference holds only until a later call empties it.
    return *layout;
}

void FixedHeightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Changed as a copy, so that both fallbacks below hand the standard delegate the option as it
    // came.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!IsPlainLine(item)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // Where the style puts the text of an item with neither icon nor check box.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
    const QTextLayout& layout = Laid(item, textRect.width());
    // One the style would elide is the standard delegate's.
    if (layout.lineCount() != 1 || layout.lineAt(0).naturalTextWidth() > textRect.width()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Cleared only after Laid has used the text as its key; the style then draws the background
    // and selection without drawing the text a second time.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active)) group = QPalette::Inactive;
    // Only the top of this rectangle is used: a text 14 high, centred in a row of 20, starts 3
    // below the row's top.
    const QRect lineRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, item.displayAlignment,
                                               layout.boundingRect().size().toSize(), textRect);
    painter->save();
    // The row height ignores the font, so a tall font could otherwise paint into the neighbouring
    // rows.
    painter->setClipRect(item.rect);
    painter->setPen(
        item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(textRect.x(), lineRect.top()));
    painter->restore();
}

}  // namespace vorbex::platform
