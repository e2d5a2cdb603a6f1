// The Variables window: the user variables, with Add, Edit and Delete.
#pragma once

#include <array>
#include <cstdint>

#include "tables/tables.h"
#include "tablewindows/sidewindow.h"

namespace vorbex {

class VarForm : public SideWindow {
    Q_OBJECT

public:
    struct PopupItems {
        QAction* add;
        QAction* edit;
        QAction* del;
    };

    explicit VarForm(const Settings& settings, QWidget* parent = nullptr);

    // Lists every record of the variable table whose kind is not "1".
    void RefreshGrid() override;
    const PopupItems& Items() const { return items_; }
    // The variable table index shown on a grid row; -1 for the header row and rows past the list.
    std::int32_t RowMap(int row) const override;

protected:
    bool RecordsBounds() const override { return true; }

private:
    void Add1Click();
    void Edit1Click();
    void Delete1Click();
    void StringGrid1DblClick() { Edit1Click(); }
    void StringGrid1KeyDown() { Edit1Click(); }  // the grid reports Enter only

    PopupItems items_{};
    std::array<std::int32_t, kTableSlots + 1> rowMap_{};
};

}  // namespace vorbex
