/*
 * Collects a variable's name, value and comment in a modal dialog and stores them in the table
 * once the input passes its checks. The two open functions fill the fields and run the dialog;
 * Button1Click accepts only input that passes, and StoreVariable then writes the record and
 * updates the grid. An index of -1 travels along this path to mean a new record.
 */
#include "tablewindows/variabledialog.h"

#include <QLineEdit>
#include <algorithm>

#include "engine/names.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "tables/datafile.h"
#include "tablewindows/varform.h"

namespace vorbex {

namespace {

void StoreVariable(const VariableDialog& dialog, VarForm& varform, std::int32_t editIndex) {
    // A full table reports on the main status line and yields the spare slot.
    const std::int32_t written = WriteVariable(editIndex, dialog.NameBuffer(), dialog.Value(),
                                               dialog.Controls().comm->text().toUtf8().constData());
    if (written < 0) return;
    // The grid is rebuilt first, because a new record can be selected only once it is listed.
    varform.RefreshGrid();
    varform.SelectRecord(written);
}

}  // namespace

VariableDialog::VariableDialog(QWidget* owner)
    : RecordDialog(owner, QStringLiteral("Add New Variable"), 290, QStringLiteral("Value:"), 20,
                   platform::kVariableDialogTopic) {}

// Each failed check returns before accept(), so the dialog stays open and value_ is unchanged.
void VariableDialog::Button1Click() {
    if (!CheckName()) return;
    const QString name = QString::fromLatin1(name_);
    if (IsConstantName(name_)) {
        ShowMessage(QStringLiteral("meaning of constant mustn't be changed"));
        return;
    }
    if (IsSystemVariableName(name_)) {
        ShowMessage(QStringLiteral("meaning of system variable mustn't be changed"));
        return;
    }
    if (w_.val->text().isEmpty()) {
        ShowMessage(QStringLiteral("empty value"));
        return;
    }
    const std::optional<long double> value = ReadNumberText(w_.val->text());
    if (!value) {
        ShowMessage(QStringLiteral("incorrect number"));
        return;
    }
    if (!CheckComment()) return;
    // Untouched text stands for the exact number: 1/3 shown as 0.3333 stays 1/3, while changing
    // the text to 0.5 gives 0.5. In a plain Add, shownValue_ holds nothing and equals no text, so
    // the typed number counts.
    value_ = shownValue_ == w_.val->text() ? exactValue_ : *value;
    accept();
}

void VariableDialog::ShowValue(const QString& shown, long double exact) {
    w_.val->setText(shown);
    shownValue_ = shown;
    exactValue_ = exact;
}

std::optional<long double> ReadNumberText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const StoredNumber number = ParseStoredNumber({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    if (number.damaged) return std::nullopt;
    return number.value;
}

void OpenVariableDialog(VarForm& varform, DialogMode mode) {
    const int row = varform.Grid()->TopSelectedRow();
    const std::int32_t index = mode == DialogMode::Edit ? varform.RowMap(row) : -1;
    if (mode == DialogMode::Edit && index < 0) return;
    VariableDialog dialog(&varform);
    dialog.PlaceDialog(varform.OuterBounds());
    if (mode == DialogMode::Edit) {
        dialog.setWindowTitle(QStringLiteral("Edit Variable"));
        dialog.Controls().nam->setText(QString::fromUtf8(VariableName(index)));
        // The cell already holds the value rounded for display, so the field starts with the text
        // the user saw in the grid.
        dialog.ShowValue(varform.Grid()->Cell(1, row), VariableValue(index));
        dialog.Controls().comm->setText(QString::fromUtf8(VariableComment(index)));
    }
    if (platform::ShowModal(dialog) == QDialog::Accepted) StoreVariable(dialog, varform, index);
}

void OpenVariableDialogWithValue(VarForm& varform, const QString& shown, long double exact) {
    VariableDialog dialog(&varform);
    dialog.PlaceDialog(varform.OuterBounds());
    dialog.ShowValue(shown, exact);
    if (platform::ShowModal(dialog) == QDialog::Accepted) StoreVariable(dialog, varform, -1);
}

}  // namespace vorbex
