// List items of one fixed height, whatever the font, with their lines of text
// laid out once and kept.
#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>

namespace vorbex::platform {

// A plain one-line item draws exactly as the standard delegate draws it, but its
// text is shaped only the first time it is drawn: a results list that moves by one
// line at each calculation repaints every visible line, and shaping them all again
// is most of the time the user waits for the new line. Any other item (an icon, a
// check box, several lines, a text to elide, the focus frame) is left to the
// standard delegate.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QTextLayout& Laid(const QStyleOptionViewItem& item, int width) const;

    int height_;
    // The lines drawn lately; the visible ones are what matters.
    mutable QHash<QString, std::shared_ptr<QTextLayout>> laid_;
    mutable QFont laidFont_;
};

}  // namespace vorbex::platform
