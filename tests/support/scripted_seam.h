// The one test double for the program's dialogs: file dialogs take their
// answers from a queue (cancelled once it is empty), modal dialogs are answered
// by `modal` (rejected when unset), and every request and message box is kept.
#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace vorbex::testing {

class ScriptedSeam : public platform::DialogSeam {
public:
    std::optional<QString> AnswerFileDialog(const platform::FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int AnswerModal(QDialog& dialog) override {
        ++modals;
        modalWasVisible = dialog.isVisible();
        modalTitle = dialog.windowTitle();
        return modal ? modal(dialog) : QDialog::Rejected;
    }
    void AnswerMessageBox(const QString& title, const QString& text) override {
        boxes.emplace_back(title, text);
        messages.push_back(text);
    }
    // File dialogs, modal dialogs and message boxes asked for, all together.
    int AllRequests() const { return static_cast<int>(requests.size() + boxes.size()) + modals; }

    std::deque<std::optional<QString>> answers;
    std::function<int(QDialog&)> modal;

    std::vector<platform::FileDialogRequest> requests;
    int modals = 0;
    bool modalWasVisible = false;  // of the last modal dialog
    QString modalTitle;
    std::vector<std::pair<QString, QString>> boxes;  // title and text
    std::vector<QString> messages;                   // the texts alone
};

// The seam in place for a scope, and the real dialogs again after it.
class SeamInstalled {
public:
    explicit SeamInstalled(platform::DialogSeam* seam) { platform::SetDialogSeam(seam); }
    ~SeamInstalled() { platform::SetDialogSeam(nullptr); }
    SeamInstalled(const SeamInstalled&) = delete;
    SeamInstalled& operator=(const SeamInstalled&) = delete;
};

}  // namespace vorbex::testing
