// The Add/Edit Function dialog: the variable dialog's twin with a formula field
// checked by the engine.
#pragma once

#include "base/errors.h"
#include "tablewindows/variabledialog.h"

namespace vorbex {

class FuncForm;

class FunctionDialog : public RecordDialog {
    Q_OBJECT

public:
    // While the dialog exists, the formula check's messages go to its status bar.
    explicit FunctionDialog(QWidget* owner = nullptr);
    ~FunctionDialog() override;

private:
    class DialogStatusLine : public StatusLine {
    public:
        void SetText(std::string_view text) override;
        platform::SimpleStatusBar* bar = nullptr;
    };

    void Button1Click() override;

    DialogStatusLine statusLine_;
    StatusLine* previousStatus_;
};

// Runs the dialog from creation to storing; Edit opens only on a listed row.
void OpenFunctionDialog(FuncForm& funcform, DialogMode mode);

}  // namespace vorbex
