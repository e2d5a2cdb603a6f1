// The Functions window: the user functions, with Add, Edit, Duplicate and Delete.
#pragma once

#include <array>
#include <cstdint>

#include "tables/tables.h"
#include "tablewindows/sidewindow.h"

namespace vorbex {

class FuncForm : public SideWindow {
    Q_OBJECT

public:
    struct PopupItems {
        QAction* add;
        QAction* edit;
        QAction* dublicate;
        QAction* del;
        QAction* plot;
    };

    explicit FuncForm(const Settings& settings, QWidget* parent = nullptr);

    // Lists every record of the function table whose kind is not "1", formulas as stored.
    void RefreshGrid() override;
    const PopupItems& Items() const { return items_; }
    // The function table index shown on a grid row; -1 for the header row and rows past the list.
    std::int32_t RowMap(int row) const override;
    // The name of the function on the current row, or "" when none is listed.
    QString CurrentName() const;

signals:
    // "Plot" on the current row's function.
    void PlotRequested(const QString& name);
    // The functions were listed again: one may have been added, edited or deleted.
    void Listed();

private:
    void Add1Click();
    void Edit1Click();
    void Dublicate1Click();
    void Delete1Click();
    void StringGrid1DblClick() { Edit1Click(); }
    void StringGrid1KeyDown() { Edit1Click(); }  // the grid reports Enter only

    PopupItems items_{};
    std::array<std::int32_t, kTableSlots + 1> rowMap_{};
};

}  // namespace vorbex
