/*
 * Shows a vector of strings owned elsewhere in a list view, reading each text from the vector when
 * a view asks, and sizes a combo box and its pop-up. The owner changes the vector first and then
 * calls Apply, which replays the change to the views as removals and insertions. Meanwhile rows_
 * is the count they have been told of and firstLine_ the shift from their rows to the lines.
 */
#include "platform/lineslist.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/fixedheightdelegate.h"

namespace vorbex::platform {

// Keeps a reference to the vector, not a copy, so the vector must outlive the model.
LinesModel::LinesModel(const std::vector<std::string>& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(static_cast<int>(lines.size())) {}

int LinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const int line = index.row() + firstLine_;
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
    firstLine_ = 0;
    endResetModel();
}

void LinesModel::Apply(const LinesChange& change) {
    const int droppedFront = change.droppedFromFront;
    const int droppedBack = change.droppedFromBack;
    const int addedFront = change.addedAtFront;
    const int addedEnd = change.addedAtEnd;
    // The steps below are valid only if the counts are not negative, no row is dropped twice and
    // the old rows plus the growth give the vector's present size; otherwise the views start
    // afresh.
    if (change.replaced || std::min({droppedFront, droppedBack, addedFront, addedEnd}) < 0 ||
        droppedFront + droppedBack > rows_ || rows_ + change.Growth() != static_cast<int>(lines_.size())) {
        return Reset();
    }
    // The rows the views know start where the kept old lines do, less what goes before them.
    firstLine_ = addedFront - droppedFront;
    if (droppedFront > 0) {
        beginRemoveRows({}, 0, droppedFront - 1);
        // Both fields change between the begin and end calls, because views may ask for the count
        // and texts again as soon as the end call signals them.
        rows_ -= droppedFront;
        firstLine_ = addedFront;
        endRemoveRows();
    }
    if (droppedBack > 0) {
        beginRemoveRows({}, rows_ - droppedBack, rows_ - 1);
        rows_ -= droppedBack;
        endRemoveRows();
    }
    if (addedFront > 0) {
        beginInsertRows({}, 0, addedFront - 1);
        rows_ += addedFront;
        firstLine_ = 0;
        endInsertRows();
    }
    // By now firstLine_ is 0 on every path, so the new rows read the last lines directly.
    if (addedEnd > 0) {
        beginInsertRows({}, rows_, rows_ + addedEnd - 1);
        rows_ += addedEnd;
        endInsertRows();
    }
}

LinesList::LinesList(const std::vector<std::string>& lines, QWidget* parent) : QListView(parent), model_(lines, this) {
    setModel(&model_);
    setSelectionMode(SingleSelection);
    // Connected after setModel, which gives the view the selection model used here. The row is -1
    // when nothing is current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit CurrentRowChanged(current.row()); });
}

void LinesList::SetCurrentRow(int row) {
    // Goes through the selection model, so a move made by the program emits CurrentRowChanged as
    // well.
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
    // Only after the base call, since the pop-up's placed geometry is what gets widened.
    WidenPopup();
}

void LinesBox::WidenPopup() {
    QWidget* popup = view()->window();
    const QFontMetrics metrics(view()->font());
    int longest = 0;
    for (int row = 0; row < count(); ++row) longest = std::max(longest, metrics.horizontalAdvance(itemText(row)));
    // Around the text: the item's margins, and the pop-up's frame and scroll bar.
    const int margins = 2 * (view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1);
    // A pop-up 200 wide with a viewport of 180 and margins of 8 needs 28 around the text, so a
    // longest item of 250 asks for 278.
    const int around = popup->width() - view()->viewport()->width() + margins;
    const QRect screen = this->screen()->availableGeometry();
    const int width = std::min(std::max(popup->width(), longest + around), screen.width());
    if (width == popup->width()) return;
    // Wider to the right, moved back left where the screen ends.
    const int left = std::max(screen.left(), std::min(popup->x(), screen.right() + 1 - width));
    popup->setGeometry(left, popup->y(), width, popup->height());
}

}  // namespace vorbex::platform
