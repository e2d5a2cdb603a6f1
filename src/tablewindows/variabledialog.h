// The Add/Edit Variable dialog.
#pragma once

#include <QString>
#include <optional>

#include "tablewindows/recorddialog.h"

namespace vorbex {

class VarForm;

class VariableDialog : public RecordDialog {
    Q_OBJECT

public:
    explicit VariableDialog(QWidget* owner = nullptr);
    // The value read from the value text once OK has succeeded.
    long double Value() const { return value_; }
    // Edit mode: the field shows `exact` rounded to the display digits; while that
    // text is left as it is, OK keeps `exact` rather than the rounded number.
    void ShowValue(const QString& shown, long double exact);

private:
    void Button1Click() override;
    long double value_ = 0;
    std::optional<QString> shownValue_;
    long double exactValue_ = 0;
};

// The stored-number reader applied to the whole text; nothing when it reports
// damage.
std::optional<long double> ReadNumberText(const QString& text);

// Runs the dialog from creation to storing; Edit opens only on a listed row.
void OpenVariableDialog(VarForm& varform, DialogMode mode);
// The Add dialog with a value given: `shown` in the field, `exact` stored while it is left so.
void OpenVariableDialogWithValue(VarForm& varform, const QString& shown, long double exact);

}  // namespace vorbex
