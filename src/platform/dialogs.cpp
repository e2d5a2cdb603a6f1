/*
 * Every dialog goes through one file-wide seam pointer. While it is set, file dialogs, message
 * boxes and questions return the seam's answer before any Qt dialog is built. ShowModal differs:
 * its caller has already built the dialog, so it is really shown and only the wait for a person is
 * replaced. CentreOnScreen ignores the seam and places a window from its measured frame.
 */
#include "platform/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/windowframe.h"

namespace vorbex::platform {

namespace {
// Not owned: nothing here deletes it, so a seam must outlive its use or be reset with
// SetDialogSeam(nullptr).
DialogSeam* dialogSeam = nullptr;
}

void SetDialogSeam(DialogSeam* seam) { dialogSeam = seam; }

std::optional<QString> ShowFileDialog(QWidget* parent, const FileDialogRequest& request) {
    if (dialogSeam) return dialogSeam->AnswerFileDialog(request);
    QFileDialog dialog(parent);
    dialog.setNameFilter(request.filter);
    dialog.selectFile(request.fileName);
    if (request.kind == FileDialogRequest::Kind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile also requires the folder to exist.
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    // Names are taken as typed: no extension is added.
    dialog.setDefaultSuffix(QString());
    // An accepted dialog with no selection counts as cancelled, so constFirst() below never meets
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

int ShowModal(QDialog& dialog) {
    if (!dialogSeam) return dialog.exec();
    // Shown modally as exec() would, so its show and activate handlers have run.
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // Clears the result of an earlier showing, as exec() does.
    dialog.setResult(0);
    dialog.show();
    const int result = dialogSeam->AnswerModal(dialog);
    // The seam may have closed the dialog itself, for instance through accept(), which hides it.
    if (dialog.isVisible()) dialog.hide();
    dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    dialog.setResult(result);
    return result;
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    window.winId();  // the frame is asked for the native window
    RequestFrameExtents(window.windowHandle(), [] {});
    const QMargins frame = AwaitFrameExtents(window.windowHandle()).value_or(QMargins());
    // An unanswered request gives zero margins, which centres the client area alone. With margins
    // of 1 left, right and bottom and 30 on top, a 400x300 window is 402x331 outside; on a
    // 1920x1080 screen at 0,0 it goes to 759,374.
    const QSize outer = window.size().grownBy(frame);
    const QRect area = screen->geometry();
    // A window's place is its frame's top-left corner.
    window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

namespace {
const QString kTitle = QStringLiteral("Vorbex Calculator");
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    if (dialogSeam) {
        dialogSeam->AnswerMessageBox(kTitle, text);
        return;
    }
    QMessageBox::critical(parent, kTitle, text);
}

void ShowNoticeBox(QWidget* parent, const QString& text) {
    if (dialogSeam) {
        dialogSeam->AnswerMessageBox(kTitle, text);
        return;
    }
    QMessageBox::information(parent, kTitle, text);
}

bool AskQuestion(QWidget* parent, const QString& text, const QString& yes, const QString& no) {
    if (dialogSeam) return dialogSeam->AnswerQuestion(text, yes, no);
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::NoButton, parent);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    // With custom buttons exec() returns no standard button to test, so the clicked button itself
    // is compared.
    return box.clickedButton() == yesButton;
}

}  // namespace vorbex::platform
