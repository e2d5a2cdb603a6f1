/*
 * Runs the Add/Edit Function dialog from opening to storing. OpenFunctionDialog fills the fields,
 * Button1Click lets the dialog close as accepted only when name, comment and formula pass, and
 * StoreFunction then writes the entry and refreshes the grid.
 */
#include "tablewindows/functiondialog.h"

#include <QLineEdit>
#include <algorithm>

#include "engine/formula.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "tablewindows/funcform.h"

namespace vorbex {

namespace {

// An editIndex of -1 stores by name, so adding a function under an existing name replaces that
// one's formula and comment.
void StoreFunction(const FunctionDialog& dialog, FuncForm& funcform, std::int32_t editIndex) {
    // A full table reports on the main status line and yields the spare slot.
    const std::int32_t written =
        WriteFunction(editIndex, dialog.NameBuffer(), dialog.Controls().val->text().toUtf8().constData(),
                      dialog.Controls().comm->text().toUtf8().constData());
    if (written < 0) return;
    funcform.RefreshGrid();
    // Must follow the refresh, which rebuilds the row map searched here. The spare slot has no
    // row, so the selection then stays put.
    funcform.SelectRecord(written);
}

}  // namespace

// The redirect holds the address of statusLine_, which is declared first and so outlives it.
FunctionDialog::FunctionDialog(QWidget* owner)
    : RecordDialog(owner, QStringLiteral("Add New Function"), 321, QStringLiteral("Formula:"), 98,
                   platform::kFunctionDialogTopic),
      statusLine_(w_.statusBar1),
      dialogStatus_(report.functionDialogStatus, &statusLine_) {}

FunctionDialog::~FunctionDialog() = default;

void FunctionDialog::Button1Click() {
    if (!CheckName()) return;
    const QByteArray formula = w_.val->text().toUtf8();
    const std::string fault = FormulaFault({formula.constData(), static_cast<std::size_t>(formula.size())});
    // An empty formula is said before the comment's fault, any other after it.
    if (!formula.isEmpty() && !CheckComment()) return;
    if (!fault.empty()) {
        ShowMessage(QString::fromStdString(fault));
        return;
    }
    accept();
}

void OpenFunctionDialog(FuncForm& funcform, DialogMode mode) {
    // The -1 used for Add travels on to WriteFunction, where it means find or add.
    const std::int32_t index = mode == DialogMode::Edit ? funcform.RowMap(funcform.Grid()->TopSelectedRow()) : -1;
    if (mode == DialogMode::Edit && index < 0) return;
    FunctionDialog dialog(&funcform);
    dialog.PlaceDialog(funcform.OuterBounds());
    if (mode == DialogMode::Edit) {
        dialog.setWindowTitle(QStringLiteral("Edit Function"));
        dialog.Controls().nam->setText(QString::fromUtf8(FunctionName(index)));
        dialog.Controls().val->setText(QString::fromUtf8(FunctionFormula(index)));
        dialog.Controls().comm->setText(QString::fromUtf8(FunctionComment(index)));
    }
    if (platform::ShowModal(dialog) == QDialog::Accepted) StoreFunction(dialog, funcform, index);
}

}  // namespace vorbex
