// What the three side windows share: the grid rebuilt from a table, the last
// column fitted to the window, hiding, and the layout recorded on deactivation.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/form.h"
#include "platform/stringgrid.h"
#include "settings/settings.h"

class QMenu;

namespace vorbex {

class SideWindow : public platform::Form {
    Q_OBJECT

public:
    // `settings` is the main window's record; decimalPlaces is read at each refresh.
    SideWindow(const Settings& settings, const QString& caption, const QStringList& headers,
               const SideWindowLayout& design, int helpContext, QWidget* parent = nullptr);

    // Rebuilds the grid from the table; works whether the window is shown or hidden.
    virtual void RefreshGrid() = 0;

    platform::StringGrid* Grid() const { return grid_; }
    // The grid's width, its column widths and the window's bounds as last recorded.
    const SideWindowLayout& WindowLayout() const { return layout_; }
    // Puts a stored layout back (start-up settings, Original Size).
    void ApplyLayout(const SideWindowLayout& layout);
    // The grid's popup menu, or nullptr for a window without one.
    QMenu* PopupMenu() const { return popup_; }
    // The table index shown on a grid row; -1 for the header row, rows past the
    // list and a window that lists no table.
    virtual std::int32_t RowMap(int) const { return -1; }
    // Makes the row of table record `index` the current one, when it is listed.
    void SelectRecord(std::int32_t index);

signals:
    // The window was hidden, also by its close box; the View menu clears its mark.
    void Hidden();

protected:
    void FormResize() override;
    void FormHide() override;
    void FormDeactivate() override;
    // Fits the last column: the outer width less columns 0 and 1.
    void FitLastColumn();
    // Fills rows 1.. with the given cells and sets the header row's fixedness.
    // A grid that lists records always has a current row: the one it had, else row 1.
    void FillRows(const std::vector<std::array<QString, 3>>& rows);
    // A value as the grid shows it, with decimalPlaces significant digits.
    QString ValueText(long double value) const;
    // Adds an item to the popup menu (created on first use) and to the grid, so
    // its shortcut works while the window is active.
    QAction* AddPopupItem(const QString& caption, const QKeySequence& shortcut, int helpContext);
    // "Copy Value" (Ctrl+C): the current row's value onto the clipboard.
    void AddCopyValueItem();
    // Only the Variables window keeps its bounds in its recorded layout.
    virtual bool RecordsBounds() const { return false; }
    void StringGrid1MouseUp() { FitLastColumn(); }

    const Settings& settings_;

private:
    platform::StringGrid* grid_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* copyValue_ = nullptr;
    QStringList headers_;
    SideWindowLayout layout_;
    int columnsOuterWidth_ = -1;  // the outer width the column widths were last given or fitted for
};

}  // namespace vorbex
