#include "platform/lineslist.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/fixedheightdelegate.h"

namespace vorbex::platform {

LinesModel::LinesModel(const std::vector<std::string>& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(static_cast<int>(lines.size())) {}

int LinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const int line = index.row() + offset_;
    // Rows on their way out may have no line behind them any more.
    if (!index.isValid() || line < 0 || line >= static_cast<int>(lines_.size())) return {};
    return QString::fromStdString(lines_[static_cast<std::size_t>(line)]);
}

Qt::ItemFlags LinesModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void LinesModel::Reset() {
    beginResetModel();
    rows_ = static_cast<int>(lines_.size());
    offset_ = 0;
    endResetModel();
}

void LinesModel::AddedAtEnd(int added) {
    const int size = static_cast<int>(lines_.size());
    const int removed = rows_ + added - size;
    if (added < 0 || removed < 0 || removed > rows_) return Reset();
    if (removed > 0) {
        offset_ = -removed;
        beginRemoveRows({}, 0, removed - 1);
        rows_ -= removed;
        offset_ = 0;
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, rows_, rows_ + added - 1);
        rows_ += added;
        endInsertRows();
    }
}

void LinesModel::AddedAtFront(int added) {
    const int size = static_cast<int>(lines_.size());
    if (added < 0 || rows_ + added < size) return Reset();
    if (added > 0) {
        offset_ = added;
        beginInsertRows({}, 0, added - 1);
        rows_ += added;
        offset_ = 0;
        endInsertRows();
    }
    if (rows_ > size) {
        beginRemoveRows({}, size, rows_ - 1);
        rows_ = size;
        endRemoveRows();
    }
}

LinesList::LinesList(const std::vector<std::string>& lines, QWidget* parent) : QListView(parent), model_(lines, this) {
    setModel(&model_);
    setSelectionMode(SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit CurrentRowChanged(current.row()); });
}

void LinesList::SetCurrentRow(int row) {
    selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::ClearAndSelect);
}

QString LinesList::Text(int row) const { return model_.data(model_.index(row)).toString(); }

QSize LinesBox::sizeHint() const {
    // What the style makes of an empty text, as for a minimum contents length of none.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize contents(0, qMax(fontMetrics().height(), 14) + 2);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

void LinesBox::showPopup() {
    if (!popupMade_) {
        popupMade_ = true;
        setItemDelegate(new FixedHeightDelegate(itemHeight_, this));
        // Long histories must not make the list measure every item's text.
        if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    }
    QComboBox::showPopup();
    WidenPopup();
}

void LinesBox::WidenPopup() {
    QWidget* popup = view()->window();
    const QFontMetrics metrics(view()->font());
    int longest = 0;
    for (int row = 0; row < count(); ++row) longest = std::max(longest, metrics.horizontalAdvance(itemText(row)));
    // Around the text: the item's margins, and the pop-up's frame and scroll bar.
    const int margins = 2 * (view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1);
    const int around = popup->width() - view()->viewport()->width() + margins;
    const QRect screen = this->screen()->availableGeometry();
    const int width = std::min(std::max(popup->width(), longest + around), screen.width());
    if (width == popup->width()) return;
    // Wider to the right, moved back left where the screen ends.
    const int left = std::max(screen.left(), std::min(popup->x(), screen.right() + 1 - width));
    popup->setGeometry(left, popup->y(), width, popup->height());
}

}  // namespace vorbex::platform
