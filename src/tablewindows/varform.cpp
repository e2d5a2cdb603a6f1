/*
 * Lists the records whose kind is not '1' and lets the user add, edit or delete them. RefreshGrid
 * rebuilds the rows together with rowMap_, which ties each grid row to its table index. Edit and
 * delete find their record through that map, so it must be rebuilt after a change to the table.
 */
#include "tablewindows/varform.h"

#include "platform/application.h"
#include "platform/helptopics.h"
#include "tablewindows/variabledialog.h"

namespace vorbex {

VarForm::VarForm(const Settings& settings, QWidget* parent)
    : SideWindow(settings, QStringLiteral("Variables"),
                 {QStringLiteral("Names:"), QStringLiteral("Values:"), QStringLiteral("Comments:")}, kVariablesDesign,
                 platform::kMainWindowTopic, parent) {
    items_.add =
        AddPopupItem(QStringLiteral("Add New Var"), QKeySequence(Qt::Key_Insert), platform::kVariableDialogTopic);
    items_.edit =
        AddPopupItem(QStringLiteral("Edit Var"), QKeySequence(Qt::CTRL | Qt::Key_E), platform::kMainWindowTopic);
    items_.del = AddPopupItem(QStringLiteral("Delete Var"), QKeySequence(Qt::Key_Delete), platform::kMainWindowTopic);
    AddCopyValueItem();
    connect(items_.add, &QAction::triggered, this, platform::Command(this, &VarForm::Add1Click));
    connect(items_.edit, &QAction::triggered, this, platform::Command(this, &VarForm::Edit1Click));
    connect(items_.del, &QAction::triggered, this, platform::Command(this, &VarForm::Delete1Click));
    connect(Grid(), &platform::StringGrid::DoubleClicked, this, platform::Command(this, &VarForm::StringGrid1DblClick));
    connect(Grid(), &platform::StringGrid::EnterPressed, this, platform::Command(this, &VarForm::StringGrid1KeyDown));
    // Must follow the AddPopupItem calls: RefreshGrid enables or disables the edit and delete
    // items through pointers that are null until then.
    RefreshGrid();
}

void VarForm::RefreshGrid() {
    std::vector<std::array<QString, 3>> rows;
    // Clears rows left from a longer earlier list, which would otherwise still lead to table
    // records.
    rowMap_.fill(-1);
    for (std::int32_t i = 0; i < VariableCount(); ++i) {
        if (VariableKind(i) == '1') continue;
        rows.push_back(
            {QString::fromUtf8(VariableName(i)), ValueText(VariableValue(i)), QString::fromUtf8(VariableComment(i))});
        // Taken after push_back, so the size is already the grid row, with the header at 0. If
        // only table records 1 and 3 qualify, rowMap_[1] is 1 and rowMap_[2] is 3.
        rowMap_[rows.size()] = i;
    }
    FillRows(rows);
    items_.edit->setEnabled(!rows.empty());
    items_.del->setEnabled(!rows.empty());
}

std::int32_t VarForm::RowMap(int row) const {
    return row >= 0 && row < static_cast<int>(rowMap_.size()) ? rowMap_[static_cast<std::size_t>(row)] : -1;
}

void VarForm::Add1Click() { OpenVariableDialog(*this, DialogMode::Add); }

void VarForm::Edit1Click() {
    // Double-click and Enter reach here also on the header row; it opens nothing.
    OpenVariableDialog(*this, DialogMode::Edit);
}

void VarForm::Delete1Click() {
    const std::int32_t index = RowMap(Grid()->TopSelectedRow());
    if (index < 0) return;
    DeleteVariable(index);
    RefreshGrid();
}

}  // namespace vorbex
