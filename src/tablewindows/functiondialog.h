// The Add/Edit Function dialog: the variable dialog's twin with a formula field
// checked by the engine.
#pragma once

#include "base/errors.h"
#include "platform/statusbar.h"
#include "tablewindows/recorddialog.h"

namespace vorbex {

class FuncForm;

class FunctionDialog : public RecordDialog {
    Q_OBJECT

public:
    // While the dialog exists, the formula check's messages go to its status bar.
    explicit FunctionDialog(QWidget* owner = nullptr);
    ~FunctionDialog() override;

private:
    void Button1Click() override;

    platform::StatusBarLine statusLine_;
    StatusRedirect dialogStatus_;
};

// Runs the dialog from creation to storing; Edit opens only on a listed row.
void OpenFunctionDialog(FuncForm& funcform, DialogMode mode);

}  // namespace vorbex
