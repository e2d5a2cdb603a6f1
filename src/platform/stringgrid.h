// The string grid the side windows list their tables in.
#pragma once

#include <QStringList>
#include <QTableWidget>

namespace vorbex::platform {

// A read-only grid of text cells with whole-row selection. Row 0 is the header
// row: shown as the grid's fixed header while at least one more row exists, and
// as an ordinary (selectable) row when it is the only row.
class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    StringGrid(int columns, QWidget* parent = nullptr);

    int RowCount() const;        // the header row included
    void SetRowCount(int rows);  // at least 1
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
    // The top row of the selection in grid rows (the header is 0), or 0 when none.
    int TopSelectedRow() const;
    void SelectRow(int row);

signals:
    void MouseReleased();
    void DoubleClicked();
    void EnterPressed();
    // The right mouse button, the Menu key or Shift+F10: a popup menu belongs at `global`.
    void PopupRequested(QPoint global);

protected:
    // A cut cell's tooltip is its whole text.
    bool viewportEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Gives the place in screen pixels, which the keyboard's and the mouse's
    // requests give in the coordinates of different widgets.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void ShowHeaderRow();
    QStringList header_;
    int rows_ = 1;
};

}  // namespace vorbex::platform
