// Modal dialogs, file dialogs and message boxes, with a seam through which a test
// answers them instead of a person.
#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace vorbex::platform {

struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString fileName;  // shown at start
    QString filter;    // e.g. "Variables and Functions (*.clc)"
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> AnswerFileDialog(const FileDialogRequest& request) = 0;
    // The dialog's result code (QDialog::Accepted or Rejected); the dialog is
    // fully built and may be inspected or changed before answering.
    virtual int AnswerModal(QDialog& dialog) = 0;
    virtual void AnswerMessageBox(const QString& title, const QString& text) = 0;
    // A question with two answers: true for `yes`, false for `no`.
    virtual bool AnswerQuestion(const QString& text, const QString& yes, const QString& no) = 0;
};

// nullptr (the default) shows the real dialogs.
void SetDialogSeam(DialogSeam* seam);

// Open: path and file must exist; Save: no overwrite prompt. No default extension.
std::optional<QString> ShowFileDialog(QWidget* parent, const FileDialogRequest& request);
int ShowModal(QDialog& dialog);
// Moves a window of fixed size, not yet shown, so that its outer frame (the frame
// the window manager announces for it, waited for) is centred on the screen.
void CentreOnScreen(QWidget& window);
// An error box titled "Vorbex Calculator".
void ShowErrorBox(QWidget* parent, const QString& text);
// A box that only tells, titled "Vorbex Calculator"; a seam gets it as a message box.
void ShowNoticeBox(QWidget* parent, const QString& text);
// A warning titled "Vorbex Calculator" with a button for each answer; true for
// `yes`. The safe answer `no` is the default, and Escape or closing the box gives it.
bool AskQuestion(QWidget* parent, const QString& text, const QString& yes, const QString& no);

}  // namespace vorbex::platform
