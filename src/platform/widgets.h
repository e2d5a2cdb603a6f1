// What Qt lacks or names differently: the string grid, the one-text status bar,
// the radio group, help contexts and the design font.
#pragma once

#include <QGroupBox>
#include <QStatusBar>
#include <QStringList>
#include <QTableWidget>
#include <string_view>

#include "base/errors.h"

class QButtonGroup;
class QLabel;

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

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ShowHeaderRow();
    QStringList header_;
    int rows_ = 1;
};

// A status bar that shows one simple text over its whole width.
class SimpleStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit SimpleStatusBar(QWidget* parent = nullptr);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);

private:
    QLabel* label_;
};

// A status line of the engine's shown in a status bar: the main window's and the
// function dialog's.
class StatusBarLine : public StatusLine {
public:
    explicit StatusBarLine(SimpleStatusBar* bar = nullptr) : bar_(bar) {}
    void SetText(std::string_view text) override;

private:
    SimpleStatusBar* bar_;
};

// A captioned group of radio buttons with the index of the selected item.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);  // selects without emitting Clicked

signals:
    void Clicked(int index);  // the user chose an item

private:
    QButtonGroup* buttons_;
};

// Help contexts ride on widgets and actions as a property; F1 comes later.
void SetHelpContext(QObject* object, int context);
int HelpContext(const QObject* object);

// The design font ("MS Sans Serif", height -13): the desktop's sans-serif at 13 pixels.
QFont DesignFont(bool bold = false, int pixelHeight = 13);

}  // namespace vorbex::platform
