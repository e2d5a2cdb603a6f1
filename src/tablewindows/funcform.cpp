/*
 * Shows the user functions in a three-column grid and turns its menu, double-click and Enter into
 * changes of the function table. RefreshGrid copies the table into rows and notes in rowMap_ which
 * table index each row shows. The commands take the selected row back through RowMap to that
 * index; duplicating and deleting then list everything again, because the indexes have shifted.
 * Adding and editing are left to OpenFunctionDialog, which refreshes the grid itself after
 * storing.
 */
#include "tablewindows/funcform.h"

#include "platform/application.h"
#include "platform/helptopics.h"
#include "tablewindows/functiondialog.h"

namespace vorbex {

FuncForm::FuncForm(const Settings& settings, QWidget* parent)
    : SideWindow(settings, QStringLiteral("Functions"),
                 {QStringLiteral("Names:"), QStringLiteral("Formulas:"), QStringLiteral("Comments:")}, kFunctionsDesign,
                 platform::kMainWindowTopic, parent) {
    items_.add =
        AddPopupItem(QStringLiteral("Add New Func."), QKeySequence(Qt::Key_Insert), platform::kMainWindowTopic);
    items_.edit =
        AddPopupItem(QStringLiteral("Edit Function"), QKeySequence(Qt::CTRL | Qt::Key_E), platform::kMainWindowTopic);
    items_.dublicate =
        AddPopupItem(QStringLiteral("Dublicate Func."), QKeySequence(Qt::CTRL | Qt::Key_D), platform::kMainWindowTopic);
    items_.del = AddPopupItem(QStringLiteral("Delete Func."), QKeySequence(Qt::Key_Delete), platform::kMainWindowTopic);
    items_.plot = AddPopupItem(QStringLiteral("&Plot"), QKeySequence(Qt::CTRL | Qt::Key_P), platform::kPlotTopic);
    connect(items_.add, &QAction::triggered, this, platform::Command(this, &FuncForm::Add1Click));
    connect(items_.edit, &QAction::triggered, this, platform::Command(this, &FuncForm::Edit1Click));
    connect(items_.dublicate, &QAction::triggered, this, platform::Command(this, &FuncForm::Dublicate1Click));
    connect(items_.del, &QAction::triggered, this, platform::Command(this, &FuncForm::Delete1Click));
    connect(items_.plot, &QAction::triggered, this, [this] {
        if (const QString name = CurrentName(); !name.isEmpty()) emit PlotRequested(name);
    });
    connect(Grid(), &platform::StringGrid::DoubleClicked, this,
            platform::Command(this, &FuncForm::StringGrid1DblClick));
    connect(Grid(), &platform::StringGrid::EnterPressed, this, platform::Command(this, &FuncForm::StringGrid1KeyDown));
    // Comes last because RefreshGrid enables the menu items through the pointers set above.
    // Nothing outside can be connected to Listed yet, so this first listing is not announced to
    // other windows.
    RefreshGrid();
}

void FuncForm::RefreshGrid() {
    std::vector<std::array<QString, 3>> rows;
    // Clearing the whole map first makes the header row and the rows past the list answer -1.
    rowMap_.fill(-1);
    for (std::int32_t i = 0; i < FunctionCount(); ++i) {
        if (FunctionKind(i) == '1') continue;
        rows.push_back({QString::fromUtf8(FunctionName(i)), QString::fromUtf8(FunctionFormula(i)),
                        QString::fromUtf8(FunctionComment(i))});
        // Read after push_back, the size is already the grid row, as row 0 is the header: if
        // function 0 is skipped, function 1 is stored at rowMap_[1].
        rowMap_[rows.size()] = i;
    }
    FillRows(rows);
    // These four need a function to act on; Add stays enabled on an empty list.
    for (QAction* item : {items_.edit, items_.dublicate, items_.del, items_.plot}) item->setEnabled(!rows.empty());
    emit Listed();
}

QString FuncForm::CurrentName() const {
    const std::int32_t index = RowMap(Grid()->TopSelectedRow());
    return index < 0 ? QString() : QString::fromUtf8(FunctionName(index));
}

std::int32_t FuncForm::RowMap(int row) const {
    return row >= 0 && row < static_cast<int>(rowMap_.size()) ? rowMap_[static_cast<std::size_t>(row)] : -1;
}

void FuncForm::Add1Click() { OpenFunctionDialog(*this, DialogMode::Add); }

void FuncForm::Edit1Click() {
    // Double-click and Enter reach here also on the header row; it opens nothing.
    OpenFunctionDialog(*this, DialogMode::Edit);
}

void FuncForm::Dublicate1Click() {
    const std::int32_t index = RowMap(Grid()->TopSelectedRow());
    if (index < 0) return;
    // On a full table this raises an error and changes nothing, and the refresh shows the same
    // list.
    DuplicateFunction(index);
    RefreshGrid();
}

void FuncForm::Delete1Click() {
    const std::int32_t index = RowMap(Grid()->TopSelectedRow());
    if (index < 0) return;
    DeleteFunction(index);
    RefreshGrid();
}

}  // namespace vorbex
