/*
 * Presents a table whose row 0 is the header, so callers count rows with the header included. With
 * more than one row, the header texts sit in the real header and grid row n is table row n - 1;
 * with just one, the real header is hidden and table row 0 carries the texts. header_ holds them
 * in both states, and ShowHeaderRow rebuilds the display from it whenever the row count changes.
 * Mouse and key events are passed on to the owner as signals.
 */
#include "platform/stringgrid.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <functional>

#include "platform/cuttexttip.h"
#include "platform/widgets.h"

namespace vorbex::platform {

namespace {

// Mouse-up on the header (after dragging a column border) counts as mouse-up on the grid.
class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QObject* parent, std::function<void()> onRelease)
        : QObject(parent), onRelease_(std::move(onRelease)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only observes: the release still goes on to the header, which needs it to end a column
        // drag.
        if (e->type() == QEvent::MouseButtonRelease) onRelease_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onRelease_;
};

QTableWidgetItem* NewCellItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without the editable flag; the table takes ownership of the item in setItem.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

StringGrid::StringGrid(int columns, QWidget* parent) : QTableWidget(parent) {
    // One entry per column from the start, since ShowHeaderRow reads header_ at every column
    // index.
    header_.fill(QString(), columns);
    setColumnCount(columns);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    // Cut like the header, never elided: the tooltip gives the whole text.
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    QHeaderView* top = horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setStretchLastSection(false);
    // Stored column widths may be narrow; show them as stored.
    top->setMinimumSectionSize(0);
    top->setSectionsClickable(false);
    top->setHighlightSections(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->viewport()->installEventFilter(new ReleaseWatcher(this, [this] { emit MouseReleased(); }));
    ShowHeaderRow();
}

int StringGrid::RowCount() const { return rows_; }

void StringGrid::SetRowCount(int rows) {
    // The header row always counts, so the grid never has fewer than one row.
    rows = qMax(1, rows);
    if (rows == rows_) return;
    // Leaving the one-row state: table row 0 held the header texts, not data.
    if (rows_ == 1) setRowCount(0);
    // Going from 4 rows to 3 takes the table from 3 rows to 2 and keeps the remaining texts; going
    // to 1 discards all the data rows.
    rows_ = rows;
    ShowHeaderRow();
}

QString StringGrid::Cell(int column, int row) const {
    if (column < 0 || column >= columnCount() || row < 0 || row >= rows_) return {};
    if (row == 0) return header_.at(column);
    const QTableWidgetItem* cell = item(row - 1, column);
    // Rows added by SetRowCount have no items until SetCell fills them, and read as empty.
    return cell ? cell->text() : QString();
}

void StringGrid::SetCell(int column, int row, const QString& text) {
    if (column < 0 || column >= columnCount() || row < 0 || row >= rows_) return;
    if (row > 0) {
        if (QTableWidgetItem* cell = item(row - 1, column))
            cell->setText(text);
        else
            setItem(row - 1, column, NewCellItem(text));
        return;
    }
    // Stored first, whichever way it is shown, so that a later change of state can show it again.
    header_[column] = text;
    if (rows_ > 1) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    } else if (QTableWidgetItem* cell = item(0, column)) {
        cell->setText(text);
    } else {
        setItem(0, column, NewCellItem(text));
    }
}

// The result is in grid rows: table row 2 is row 3 under a visible header. 0 means no selection,
// or the header row when it is the only one.
int StringGrid::TopSelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty()) return 0;
    int top = selected.constFirst().row();
    for (const QModelIndex& index : selected) top = qMin(top, index.row());
    return rows_ > 1 ? top + 1 : top;
}

void StringGrid::SelectRow(int row) {
    // The reverse of TopSelectedRow. With data rows present, row 0 becomes -1 and so clears the
    // selection.
    const int tableRow = rows_ > 1 ? row - 1 : row;
    if (tableRow < 0 || tableRow >= rowCount()) {
        clearSelection();
        return;
    }
    // Keeps the current column; currentColumn is -1 when no cell is current, hence the lower bound
    // of 0.
    setCurrentCell(tableRow, qMax(0, currentColumn()));
    selectRow(tableRow);
}

void StringGrid::ShowHeaderRow() {
    if (rows_ > 1) {
        setRowCount(rows_ - 1);
        setHorizontalHeaderLabels(header_);
        horizontalHeader()->show();
        return;
    }
    // The only row is an ordinary row carrying the header texts.
    setRowCount(0);
    // Emptied first, so that no data item or selection survives in the row that now shows the
    // header texts.
    setRowCount(1);
    for (int column = 0; column < columnCount(); ++column) setItem(0, column, NewCellItem(header_.at(column)));
    horizontalHeader()->hide();
}

bool StringGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) return ShowCutTextTip(*this, static_cast<const QHelpEvent&>(*e));
    return QTableWidget::viewportEvent(e);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* e) {
    // The table handles the event first, so listeners find its selection up to date.
    QTableWidget::mouseReleaseEvent(e);
    emit MouseReleased();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    emit DoubleClicked();
}

void StringGrid::keyPressEvent(QKeyEvent* e) {
    // Taken before the base class sees it, so Enter gives only this signal and not the table's own
    // activation.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        emit EnterPressed();
        return;
    }
    if (OpenPopupMenuByKey(this, *e)) return e->accept();
    QTableWidget::keyPressEvent(e);
}

void StringGrid::contextMenuEvent(QContextMenuEvent* e) {
    // Accepted so that the event does not go on to the parent widget; the position is in screen
    // coordinates.
    e->accept();
    emit PopupRequested(e->globalPos());
}

}  // namespace vorbex::platform
